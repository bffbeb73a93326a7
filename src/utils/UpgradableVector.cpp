/*
 * Keeps a table of vectors by level, extends it past its end with a power of the rate taken on
 * each axis separately, and rebuilds it from two texts, one for y and one for z.
 */
#include "utils/UpgradableVector.h"

#include "platform/scene/FieldVisitor.h"

#include "utils/NumberText.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace utils {

void UpgradableVector::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_values", _values);
    v.Field("_valueIncreaseRate", _valueIncreaseRate);
    v.Field("_YValuesRange", _YValuesRange);
    v.Field("_ZValuesRange", _ZValuesRange);
}

void UpgradableVector::DeleteValue(int index) {
    if (index < 0 || std::size_t(index) >= _values.size())
        throw std::out_of_range("UpgradableVector::DeleteValue");
    _values.erase(_values.begin() + index);
}

glm::vec3 UpgradableVector::Value(int level) const {
    if (level < 0 || _values.empty()) throw std::out_of_range("UpgradableVector::Value");
    const int n = int(_values.size());
    if (level < n) return _values[std::size_t(level)];
    // A last entry of (0, 2, 4) with a rate of (1, 2, 0.5), read two levels past the end, gives
    // (0, 8, 1).
    return OneByOneMultiplication(_values.back(), VectorPow(_valueIncreaseRate, float(level + 1 - n)));
}

glm::vec3 UpgradableVector::VectorPow(glm::vec3 v, float degree) {
    return {std::pow(v.x, degree), std::pow(v.y, degree), std::pow(v.z, degree)};
}

std::vector<float> UpgradableVector::FloatsFromString(std::string_view input) {
    std::vector<float> values(CountTablePieces(input), 0.0f);
    ForEachTableFloat(input, [&](std::size_t i, float v) { values[i] = v; });
    return values;
}

void UpgradableVector::ValuesFromString() {
    // Both texts are parsed into locals before _values is touched, so an exception from either one
    // leaves the table as it was.
    const std::vector<float> y = FloatsFromString(_YValuesRange);
    const std::vector<float> z = FloatsFromString(_ZValuesRange);
    std::vector<glm::vec3> values(std::max(y.size(), z.size()));
    // The index into the shorter list is held at its last entry: y of {1, 2, 3} with z of {5}
    // gives (0, 1, 5), (0, 2, 5) and (0, 3, 5).
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = {0.0f, y[std::min(i, y.size() - 1)], z[std::min(i, z.size() - 1)]};
    _values = std::move(values);
}

} // namespace utils
