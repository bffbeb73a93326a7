#pragma once

#include "platform/scene/ConfigAsset.h"

#include <glm/vec3.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace utils {

/// A balance vector by upgrade level, component by component like `UpgradableValue`.
class UpgradableVector final : public platform::scene::ConfigAsset {
public:
    void Fields(platform::scene::FieldVisitor& v) override;

    const std::vector<glm::vec3>& Values() const { return _values; }
    void SetValues(std::vector<glm::vec3> values) { _values = std::move(values); }
    glm::vec3 ValueIncreaseRate() const { return _valueIncreaseRate; }
    void SetValueIncreaseRate(glm::vec3 rate) { _valueIncreaseRate = rate; }

    void AddValue(glm::vec3 value) { _values.push_back(value); }
    void DeleteValue(int index);
    /// Throws std::out_of_range for a negative level or an empty table.
    glm::vec3 Value(int level) const;

    /// Rebuilds the table from the y and z texts: entry i is (0, y[i], z[i]), the shorter list
    /// repeating its last number. A bad piece throws FormatException and keeps the old table.
    void ValuesFromString();

    static std::vector<float> FloatsFromString(std::string_view input);
    static glm::vec3 VectorPow(glm::vec3 v, float degree);
    static glm::vec3 OneByOneMultiplication(glm::vec3 a, glm::vec3 b) { return a * b; }

    std::vector<glm::vec3> _values;
    glm::vec3 _valueIncreaseRate{1.0f};
    std::string _YValuesRange;
    std::string _ZValuesRange;
};

} // namespace utils
