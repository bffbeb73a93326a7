#include "core/Reflector.h"

#include <unordered_map>

namespace core {

namespace {
// Node-based, so references handed out stay valid as other types are added.
std::unordered_map<std::type_index, std::vector<FieldInfo>>& Cache() {
    static std::unordered_map<std::type_index, std::vector<FieldInfo>> cache;
    return cache;
}
} // namespace

const std::vector<FieldInfo>* Reflector::TryGetCached(std::type_index type) {
    auto it = Cache().find(type);
    return it == Cache().end() ? nullptr : &it->second;
}

const std::vector<FieldInfo>& Reflector::Store(std::type_index type, std::vector<FieldInfo> fields) {
    return Cache().try_emplace(type, std::move(fields)).first->second;
}

} // namespace core
