#pragma once

#include "platform/scene/ConfigAsset.h"

#include <string>
#include <vector>

namespace utils {

/// A balance number by upgrade level: a table that continues geometrically past its end.
class UpgradableValue final : public platform::scene::ConfigAsset {
public:
    void Fields(platform::scene::FieldVisitor& v) override;

    const std::vector<float>& Values() const { return _values; }
    void SetValues(std::vector<float> values) { _values = std::move(values); }
    float ValueIncreaseRate() const { return _valueIncreaseRate; }
    void SetValueIncreaseRate(float rate) { _valueIncreaseRate = rate; }

    void AddValue(float value) { _values.push_back(value); }
    /// Throws std::out_of_range for an index outside the table.
    void DeleteValue(int index);

    /// The table entry below its end; past it the last entry times the rate once per extra level.
    /// Throws std::out_of_range for a negative level or an empty table.
    float Value(int level) const;

    /// Replaces the table by the numbers of `_valuesRange`. On a bad piece the new table is kept,
    /// filled up to that piece and 0 after it, and FormatException is thrown.
    void ValuesFromString();

    std::vector<float> _values;
    float _valueIncreaseRate = 1.0f;
    std::string _valuesRange;
};

} // namespace utils
