#pragma once
// JSON visitors over serialized fields: the reader loads files and clones, the writer feeds
// clones and the debug dump. References go through a context, so the same visitors serve
// files (ids and paths) and clones (indices into the copy).

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/LoadError.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace platform::scene {

class FieldReadContext {
public:
    virtual ~FieldReadContext() = default;
    const std::string& GetFile() const { return File; }
    /// The object a reference value names; nullptr for JSON null. Throws LoadException.
    virtual Object* ResolveRef(const nlohmann::json& value, const std::string& pointer) = 0;
    /// The asset an asset value names, and its path. Throws LoadException.
    virtual Object* ResolveAsset(const nlohmann::json& value, AssetKind kind, const std::string& pointer,
                                 std::string& path) = 0;
    /// Throws LoadException when `name` is not a scene of the build list (when one is known).
    virtual void CheckSceneName(const std::string& name, const std::string& pointer) {
        (void)name;
        (void)pointer;
    }
    /// Throws LoadException when `path` leaves the assets folder or names no file there (when the
    /// assets folder is known). Serves address fields and asset-path fields alike.
    virtual void CheckAddress(const std::string& path, const std::string& pointer) {
        (void)path;
        (void)pointer;
    }
    std::string File;
    /// Whether declared ranges and required references are checked (files: yes; copies: no, a
    /// copy only repeats what was checked when its original was loaded).
    bool CheckRules = true;
};

class FieldWriteContext {
public:
    virtual ~FieldWriteContext() = default;
    virtual nlohmann::json EncodeRef(const Object* target) = 0;
    virtual nlohmann::json EncodeAsset(const AssetRefBase& asset) = 0;
};

class JsonFieldReader final : public FieldVisitor {
public:
    /// Reads the members of `object` (a JSON object at `pointer`); members named in `ignored` are
    /// the caller's own (such as "type" and "id").
    JsonFieldReader(const nlohmann::json& object, std::string pointer, FieldReadContext& context,
                    std::vector<std::string> ignored = {});
    /// Reads only the field `field` from `value` (at `valuePointer`), as an override of one field
    /// of an object already filled; the declared rules are checked for that field alone.
    static JsonFieldReader ForOneField(const nlohmann::json& value, std::string valuePointer,
                                       std::string field, FieldReadContext& context);
    /// Throws when the object has a member no field read; `typeName` is named in the message.
    void CheckUnknownMembers(std::string_view typeName) const;
    /// Whether a field of this name was visited (by ForOneField's reader: whether the type has it).
    bool WasVisited(std::string_view name) const;

    void Field(std::string_view name, bool& value) override;
    void Field(std::string_view name, int& value) override;
    void Field(std::string_view name, float& value) override;
    void Field(std::string_view name, std::string& value) override;
    void Field(std::string_view name, glm::vec2& value) override;
    void Field(std::string_view name, glm::vec3& value) override;
    void Field(std::string_view name, glm::vec4& value) override;
    void Field(std::string_view name, glm::quat& value) override;
    void Field(std::string_view name, Color& value) override;
    void Field(std::string_view name, SceneName& value) override;
    void Field(std::string_view name, AssetAddress& value) override;
    void Field(std::string_view name, RefBase& ref, const RefTarget& target) override;
    void Field(std::string_view name, AssetRefBase& ref, AssetKind kind, const RefTarget& target) override;
    void Field(std::string_view name, Event& event) override;
    void List(std::string_view name, ListAccess& list) override;
    void Record(std::string_view name, RecordAccess& record) override;
    void CheckRange(std::string_view name, double value, const FieldRange& range) override;
    void CheckRequired(std::string_view name, bool filled) override;
    void CheckPresent(std::string_view name) override;
    void CheckOwnPart(std::string_view name, const Object* target) override;
    /// The object whose component is read, for the OwnPart rule; nullptr leaves the rule unchecked.
    const GameObject* Owner = nullptr;
    void CheckAssetFile(std::string_view name, const std::string& path, const AssetPathRule& rule) override;
    using FieldVisitor::Field;

private:
    const nlohmann::json* Find(std::string_view name);
    std::string PointerOf(std::string_view name) const;
    [[noreturn]] void Fail(std::string_view name, const std::string& message) const;
    void ReadFloats(std::string_view name, const nlohmann::json& v, float* out, std::size_t minCount,
                    std::size_t maxCount, std::size_t& count);

    const nlohmann::json* _object;
    std::string _pointer;
    FieldReadContext* _context;
    std::vector<std::string> _ignored;
    std::vector<std::string> _visited;
    const nlohmann::json* _element = nullptr;
    std::string _elementPointer;
    bool _lastFound = false;                   ///< whether the field visited last was written in the file
    const nlohmann::json* _oneValue = nullptr; ///< ForOneField: the value of `_oneField`
    std::string _oneField;
    std::string _onePointer;
};

class JsonFieldWriter final : public FieldVisitor {
public:
    JsonFieldWriter(nlohmann::json& object, FieldWriteContext& context);

    void Field(std::string_view name, bool& value) override;
    void Field(std::string_view name, int& value) override;
    void Field(std::string_view name, float& value) override;
    void Field(std::string_view name, std::string& value) override;
    void Field(std::string_view name, glm::vec2& value) override;
    void Field(std::string_view name, glm::vec3& value) override;
    void Field(std::string_view name, glm::vec4& value) override;
    void Field(std::string_view name, glm::quat& value) override;
    void Field(std::string_view name, Color& value) override;
    void Field(std::string_view name, SceneName& value) override;
    void Field(std::string_view name, AssetAddress& value) override;
    void Field(std::string_view name, RefBase& ref, const RefTarget& target) override;
    void Field(std::string_view name, AssetRefBase& ref, AssetKind kind, const RefTarget& target) override;
    void Field(std::string_view name, Event& event) override;
    void List(std::string_view name, ListAccess& list) override;
    void Record(std::string_view name, RecordAccess& record) override;
    using FieldVisitor::Field;

private:
    nlohmann::json& Slot(std::string_view name);
    nlohmann::json* _object;
    nlohmann::json* _element = nullptr;
    FieldWriteContext* _context;
};

/// Readable name of a C++ type for messages.
std::string DemangleTypeName(const char* mangled);

} // namespace platform::scene
