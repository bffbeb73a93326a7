/*
 * Holds a table of numbers, reads it by level and refills it from text.
 */
#include "utils/UpgradableValue.h"

#include "platform/scene/FieldVisitor.h"

#include "utils/NumberText.h"

#include <cmath>
#include <stdexcept>

namespace utils {

void UpgradableValue::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_values", _values);
    v.Field("_valueIncreaseRate", _valueIncreaseRate);
    v.Field("_valuesRange", _valuesRange);
}

void UpgradableValue::DeleteValue(int index) {
    if (index < 0 || std::size_t(index) >= _values.size())
        throw std::out_of_range("UpgradableValue::DeleteValue");
    _values.erase(_values.begin() + index);
}

float UpgradableValue::Value(int level) const {
    if (level < 0 || _values.empty()) throw std::out_of_range("UpgradableValue::Value");
    const int n = int(_values.size());
    if (level < n) return _values[std::size_t(level)];
    // With the table {10, 20}, a rate of 1.5 and level 3, n is 2 and the result is 20 * 1.5^2 =
    // 45. Level 2, the first past the end, already gets one step of the rate.
    return _values.back() * std::pow(_valueIncreaseRate, float(level + 1 - n));
}

void UpgradableValue::ValuesFromString() {
    // Sized before parsing, because the callback writes by index and does not grow the table.
    _values.assign(CountTablePieces(_valuesRange), 0.0f);
    ForEachTableFloat(_valuesRange, [&](std::size_t i, float v) { _values[i] = v; });
}

} // namespace utils
