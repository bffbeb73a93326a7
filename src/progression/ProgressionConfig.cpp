/*
 * Binds the progression balance to its asset fields, checks it after loading and turns a round's
 * outcome into stars and coins. Fields hands the members to the visitor by key; OnLoaded then goes
 * through the values and reports the first bad one with its file and a pointer to the field.
 * CountStars and GetLevelBonus build on those checks: the two distances are in ascending order and
 * there is one bonus factor for each star count.
 */
#include "progression/ProgressionConfig.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/LoadError.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <string>

namespace progression {

void UpgradeEntry::Fields(platform::scene::FieldVisitor& v) {
    v.Field("Id", Id);
    v.Field("Title", Title);
    // The bounds are the lowest and highest UpgradeEffect values, so a new effect needs the upper
    // one raised.
    v.Field("Effect", Effect, {0, 2});
    v.Field("Value", Value);
    v.Field("Price", Price);
    v.Field("Decimals", Decimals, {0, 3});
    v.Field("Unit", Unit);
}

// Integers carry their bounds here; the floats, the lists and the tables have none and are checked
// in OnLoaded.
void ProgressionConfig::Fields(platform::scene::FieldVisitor& v) {
    v.Field("DefaultEnemyCoins", DefaultEnemyCoins, {0, 1'000'000});
    v.Field("FatEnemyCoins", FatEnemyCoins, {0, 1'000'000});
    v.Field("LevelBonus", LevelBonus);
    v.Field("StarBonusFactor", StarBonusFactor);
    v.Field("TwoStarsDistance", TwoStarsDistance);
    v.Field("ThreeStarsDistance", ThreeStarsDistance);
    v.Field("CoinPopup", CoinPopup);
    v.Field("CoinPopupPool", CoinPopupPool, {0, 200});
    v.Field("CoinPopupLifetime", CoinPopupLifetime);
    v.Field("CoinPopupRise", CoinPopupRise);
    v.Field("CountUpTime", CountUpTime);
    v.Field("Upgrades", Upgrades);
}

namespace {

// A table the game reads by level: it must exist and hold at least one finite number, and may
// only grow past its end by a finite, positive rate.
void CheckTable(const std::string& file, const std::string& pointer,
                const platform::scene::AssetRef<utils::UpgradableValue>& ref) {
    using platform::scene::ThrowLoadError;
    const utils::UpgradableValue* table = ref.TryGet();
    if (!table) ThrowLoadError(file, pointer, "expected the path of an UpgradableValue asset");
    if (table->Values().empty())
        ThrowLoadError(file, pointer, "the table " + ref.GetPath() + " has no values (_values is empty)");
    // NaN compares false with everything, so the test for values below 0 would let it through
    // without isfinite.
    for (float value : table->Values())
        if (!std::isfinite(value) || value < 0.0f)
            ThrowLoadError(file, pointer,
                           "the table " + ref.GetPath() + " holds a value below 0 or not finite");
    if (!std::isfinite(table->ValueIncreaseRate()) || table->ValueIncreaseRate() <= 0.0f)
        ThrowLoadError(file, pointer, "the table " + ref.GetPath() + " needs a _valueIncreaseRate above 0");
}

} // namespace

void ProgressionConfig::OnLoaded() {
    using platform::scene::ThrowLoadError;
    CheckTable(GetPath(), "/LevelBonus", LevelBonus);
    if (StarBonusFactor.size() != 3)
        ThrowLoadError(GetPath(), "/StarBonusFactor", "expected three factors, for one, two and three stars");
    for (std::size_t i = 0; i < StarBonusFactor.size(); ++i)
        if (!std::isfinite(StarBonusFactor[i]) || StarBonusFactor[i] < 0.0f)
            ThrowLoadError(GetPath(), "/StarBonusFactor/" + std::to_string(i),
                           "expected a factor, 0 or more");
    if (!std::isfinite(TwoStarsDistance) || TwoStarsDistance < 0.0f)
        ThrowLoadError(GetPath(), "/TwoStarsDistance", "expected a distance, 0 or more");
    // TwoStarsDistance has already passed as finite and not negative, so this one comparison also
    // keeps the larger distance from being negative. Equal distances are accepted, and then two
    // stars are never given.
    if (!std::isfinite(ThreeStarsDistance) || ThreeStarsDistance < TwoStarsDistance)
        ThrowLoadError(GetPath(), "/ThreeStarsDistance",
                       "expected a distance no smaller than TwoStarsDistance");
    // CoinPopupSystem divides by the lifetime to move and fade a label, so 0 can't be allowed.
    if (!std::isfinite(CoinPopupLifetime) || CoinPopupLifetime <= 0.0f)
        ThrowLoadError(GetPath(), "/CoinPopupLifetime", "expected a number of seconds above 0");
    if (!std::isfinite(CoinPopupRise))
        ThrowLoadError(GetPath(), "/CoinPopupRise", "expected a finite number");
    if (!std::isfinite(CountUpTime) || CountUpTime < 0.0f)
        ThrowLoadError(GetPath(), "/CountUpTime", "expected a number of seconds, 0 or more");
    std::set<std::string> ids;
    for (std::size_t i = 0; i < Upgrades.size(); ++i) {
        const std::string at = "/Upgrades/" + std::to_string(i);
        const UpgradeEntry& upgrade = Upgrades[i];
        if (upgrade.Id.empty()) ThrowLoadError(GetPath(), at + "/Id", "expected a name for the upgrade");
        // The cast matters: isalnum is undefined for a negative char, which a non-ASCII byte can
        // be.
        for (char c : upgrade.Id)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
                ThrowLoadError(GetPath(), at + "/Id", "expected letters, digits and '_' only");
        // The Id is part of the storage key, so two upgrades with the same one would share a key.
        if (!ids.insert(upgrade.Id).second)
            ThrowLoadError(GetPath(), at + "/Id", "the upgrade \"" + upgrade.Id + "\" is listed twice");
        CheckTable(GetPath(), at + "/Value", upgrade.Value);
        CheckTable(GetPath(), at + "/Price", upgrade.Price);
    }
}

// Limits are inclusive and the larger is tested first: with 8 and 14, a closest approach of 14
// gives 3 stars, 13.9 gives 2 and 7.9 gives 1.
int ProgressionConfig::CountStars(float closest) const {
    if (closest >= ThreeStarsDistance) return 3;
    if (closest >= TwoStarsDistance) return 2;
    return 1;
}

int ProgressionConfig::GetLevelBonus(int level, int stars) const {
    const utils::UpgradableValue* table = LevelBonus.TryGet();
    if (!table || table->Values().empty() || stars < 1) return 0;
    // Stars above 3 use the third factor. A table value of 25 with 2 stars and a factor of 1.5
    // makes 37.5, which rounds to 38 coins.
    const float factor = StarBonusFactor.at(static_cast<std::size_t>(std::min(stars, 3) - 1));
    const double bonus = std::round(double(table->Value(std::max(level, 0))) * factor);
    // Capped while still a double, because converting one too large for an int is undefined.
    return bonus >= 1'000'000'000.0 ? 1'000'000'000 : static_cast<int>(bonus);
}

} // namespace progression
