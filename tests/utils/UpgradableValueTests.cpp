/*
 * Checks the upgrade tables, their text format and the mapping of ranges, all on plain objects
 * without an engine. A table gives its stored values by level and, past its end, grows the last
 * one by a rate per level. ValuesFromString fills a table from text, and the scalar and vector
 * types differ in what remains after a parse error.
 */
#include "utils/MappingRange.h"
#include "utils/NumberText.h"
#include "utils/UpgradableValue.h"
#include "utils/UpgradableVector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Level 3 is the first past the table: 30 * 1.5 = 45, and level 4 multiplies once more. A negative
// level, or a table with no last value to grow from, throws.
TEST(UpgradableValueTests, TableThenGeometricGrowth) {
    utils::UpgradableValue v;
    v._values = {10, 20, 30};
    v._valueIncreaseRate = 1.5f;
    EXPECT_FLOAT_EQ(v.Value(0), 10);
    EXPECT_FLOAT_EQ(v.Value(2), 30);
    EXPECT_FLOAT_EQ(v.Value(3), 45);
    EXPECT_FLOAT_EQ(v.Value(4), 67.5f);
    EXPECT_THROW(v.Value(-1), std::out_of_range);
    EXPECT_THROW(utils::UpgradableValue{}.Value(0), std::out_of_range);
}

// The comma is the decimal sign and the dot only separates groups, so "1.5" reads as 15 and a dot
// after the comma is an error. Numbers too large for a float become infinity and those too small
// become 0, without throwing.
TEST(UpgradableValueTests, ParsesTheTableNumberFormat) {
    struct Case {
        const char* Text;
        float Value;
    };
    const Case good[] = {{"2,5", 2.5f},       {"1.5", 15.0f},       {"-3", -3.0f},
                         {"+1,25e2", 125.0f}, {"1.000,5", 1000.5f}, {"7", 7.0f},
                         {"1e-50", 0.0f},     {"-1e-50", -0.0f},    {"1e-9999", 0.0f},
                         {"1e-40", 1e-40f},   {"1e39", HUGE_VALF},  {"-1e9999", -HUGE_VALF}};
    for (const Case& c : good)
        EXPECT_FLOAT_EQ(utils::ParseTableFloat(c.Text), c.Value) << c.Text;
    for (const char* bad : {"", "abc", "1,2,3", "1e", ",", "-", "2,5.1", "1x"})
        EXPECT_THROW(utils::ParseTableFloat(bad), utils::FormatException) << '"' << bad << '"';
}

TEST(UpgradableValueTests, ValuesFromStringKeepsPartialTableOnError) {
    utils::UpgradableValue v;
    v._valuesRange = "1,5 2 3,25";
    v.ValuesFromString();
    EXPECT_EQ(v._values, (std::vector<float>{1.5f, 2.0f, 3.25f}));

    // The table is replaced piece by piece: it takes its new size of three, gets 4, then stops at
    // "x". The earlier values are already gone when the exception arrives.
    v._valuesRange = "4 x 6";
    EXPECT_THROW(v.ValuesFromString(), utils::FormatException);
    EXPECT_EQ(v._values, (std::vector<float>{4.0f, 0.0f, 0.0f})) << "filled up to the bad piece, 0 after";

    v._valuesRange = "1  2";
    EXPECT_THROW(v.ValuesFromString(), utils::FormatException) << "two blanks make an empty piece";
}

TEST(UpgradableVectorTests, ShorterListRepeatsItsLastNumberAndBadTextKeepsOldTable) {
    utils::UpgradableVector v;
    v._YValuesRange = "1 2 3";
    v._ZValuesRange = "9";
    // No X text is given, so X stays 0, and the lone 9 is repeated for the rows that only Y fills.
    v.ValuesFromString();
    ASSERT_EQ(v._values.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(v._values[i], glm::vec3(0, float(i + 1), 9));

    // Unlike the scalar table, the vector table keeps its three rows when a piece is bad.
    v._ZValuesRange = "9 oops";
    EXPECT_THROW(v.ValuesFromString(), utils::FormatException);
    EXPECT_EQ(v._values.size(), 3u);

    // The last row is (0, 3, 9), and two levels at rates (2, 3, 1) give (0, 3 * 3 * 3, 9).
    v._valueIncreaseRate = {2, 3, 1};
    EXPECT_EQ(v.Value(4), glm::vec3(0, 3 * 9, 9)) << "two levels past the table, per component";
}

TEST(MappingRangeTests, PicksTheLastEntryBelowAndClamps) {
    utils::MappingRange m;
    m.AddEntry({"high", 10, 20, 100, 200});
    // Added second, but its smaller Min puts it first, where values below every range find it.
    m.AddEntry({"low", 0, 10, 0, 50});
    ASSERT_EQ(m.GetEntries().front().Id, "low") << "a smaller Min moves to the front";
    EXPECT_FLOAT_EQ(m.GetRangedValue(10.0f), 50.0f) << "10 is not strictly above 10";
    // 10.5 is 5% of the way through 10..20, so the result is 100 + 0.05 * 100.
    EXPECT_FLOAT_EQ(m.GetRangedValue(10.5f), 105.0f);
    EXPECT_FLOAT_EQ(m.GetRangedValue(-5.0f), 0.0f) << "below every Min: first entry, clamped";
    EXPECT_FLOAT_EQ(m.GetRangedValue(99.0f), 200.0f);
    // Deleting index 0 twice works because the remaining entry moves down, and an empty map has no
    // range to return.
    m.DeleteEntry(0);
    m.DeleteEntry(0);
    EXPECT_THROW(m.GetRange(1.0f), std::out_of_range);
}

} // namespace
