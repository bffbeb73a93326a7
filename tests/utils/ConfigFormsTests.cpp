// The balance types as config assets: their fields load from files and their logic then applies.
#include "platform/assets/AssetDatabase.h"
#include "support/HeadlessEngine.h"
#include "utils/MappingRange.h"
#include "utils/RegisterUtilsTypes.h"
#include "utils/UpgradableValue.h"
#include "utils/UpgradableVector.h"

#include <gtest/gtest.h>

namespace {

// Each good asset is loaded and then used, so a field that failed to load would show up as a wrong
// result. The files are written before the engine that reads them is built.
TEST(ConfigFormsTests, BalanceAssetsLoadTheirFieldsFromFiles) {
    support::TempAssets files;
    files.Write("value.json",
                R"({"type": "UpgradableValue", "_values": [10, 20, 30], "_valueIncreaseRate": 1.5,
                                  "_valuesRange": "1,5 2"})");
    files.Write("vector.json",
                R"({"type": "UpgradableVector", "_values": [[0, 1, 2]], "_valueIncreaseRate": [1, 2, 3],
                                   "_YValuesRange": "1 2 3", "_ZValuesRange": "4"})");
    files.Write("range.json", R"({"type": "MappingRange", "_entries": [
                                   {"Id": "low", "Min": 0, "Max": 10, "MinValue": 0, "MaxValue": 1},
                                   {"Id": "high", "Min": 10, "Max": 20, "MinValue": 1, "MaxValue": 3}]})");
    // Min holds text where a number is expected, in the first entry, which gives the error path
    // checked at the end.
    files.Write("bad.json", R"({"type": "MappingRange", "_entries": [{"Min": "low"}]})");
    support::HeadlessEngine engine{{.Assets = files.GetRoot(), .RegisterTypes = utils::RegisterUtilsTypes}};
    auto& assets = engine.GetEngine().GetAssets();

    auto& value = assets.LoadConfig<utils::UpgradableValue>("value.json");
    // The table ends at index 2 with 30, so index 4 is two growth steps on: 30 * 1.5 * 1.5 = 67.5.
    EXPECT_FLOAT_EQ(value.Value(4), 67.5f);
    // Parsing replaces the three loaded values with the two in the text, where the comma is the
    // decimal sign.
    value.ValuesFromString();
    EXPECT_EQ(value.Values(), (std::vector<float>{1.5f, 2.0f}));

    auto& vector = assets.LoadConfig<utils::UpgradableVector>("vector.json");
    // One step past the only row, each component grows by its own rate: (0 * 1, 1 * 2, 2 * 3).
    EXPECT_EQ(vector.Value(1), glm::vec3(0, 2, 6));
    vector.ValuesFromString();
    // The longer Y list sets the row count; the single Z number does not limit it.
    EXPECT_EQ(vector.Values().size(), 3u);

    auto& range = assets.LoadConfig<utils::MappingRange>("range.json");
    EXPECT_EQ(range.GetRange(10.5f).Id, "high");
    // 15 lies halfway through 10..20, so the result lies halfway through 1..3.
    EXPECT_FLOAT_EQ(range.GetRangedValue(15.0f), 2.0f);

    // A plain try block is used because the exception's contents matter too: it must name the file
    // and point to the exact field.
    try {
        assets.LoadConfig("bad.json");
        FAIL() << "a wrong field type must fail the load";
    } catch (const platform::scene::LoadException& e) {
        EXPECT_NE(e.GetError().File.find("bad.json"), std::string::npos);
        EXPECT_EQ(e.GetError().Pointer, "/_entries/0/Min");
    }
}

} // namespace
