/*
 * Stores one record per registered type and finds it by name or id; Create builds objects through
 * the record's factory and stamps the type on them. _types owns the records, and both maps point
 * to them.
 */
#include "platform/scene/TypeRegistry.h"

namespace platform::scene {

const TypeInfo& TypeRegistry::Insert(std::unique_ptr<TypeInfo> info) {
    // Registering the same type twice keeps the first entry: registration functions may be
    // called by several start-up paths.
    if (auto it = _byId.find(info->Id); it != _byId.end()) return *it->second;
    // The record lives on the heap, so this pointer stays valid when `info` moves into _types and
    // when that vector grows.
    const TypeInfo* raw = info.get();
    _byName.emplace(raw->Name, raw);
    _byId.emplace(raw->Id, raw);
    _types.push_back(std::move(info));
    return *raw;
}

const TypeInfo* TypeRegistry::TryGet(std::string_view name) const {
    auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::TryGet(TypeId id) const {
    auto it = _byId.find(id);
    return it == _byId.end() ? nullptr : it->second;
}

std::unique_ptr<Object> TypeRegistry::Create(const TypeInfo& type) const {
    // Empty for abstract types and those without a default constructor.
    if (!type.Create) return nullptr;
    std::unique_ptr<Object> object = type.Create();
    Stamp(*object, type);
    return object;
}

std::vector<const TypeInfo*> TypeRegistry::GetAll() const {
    std::vector<const TypeInfo*> all;
    for (const auto& t : _types)
        all.push_back(t.get());
    return all;
}

} // namespace platform::scene
