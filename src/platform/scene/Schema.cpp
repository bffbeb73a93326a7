/*
 * Turns the field lists that components and config assets declare into a readable reference.
 * DescribeTypes creates a throw-away instance of each type a file can name and walks its fields
 * twice: first through a JsonFieldWriter that records the defaults as JSON, then through a
 * SchemaCollector that turns each visited field into a FieldSchema. The defaults must be complete
 * before the second walk, which looks them up by field name and may resize lists in the instance.
 * WriteSchema then prints the collected types as indented text.
 */
#include "platform/scene/Schema.h"

#include "platform/scene/Component.h"
#include "platform/scene/ConfigAsset.h"
#include "platform/scene/JsonFields.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

namespace platform::scene {

using nlohmann::json;

namespace {

// Defaults as a file would write them; references read as null, assets as their path.
class DefaultsContext final : public FieldWriteContext {
public:
    json EncodeRef(const Object*) override { return nullptr; }
    json EncodeAsset(const AssetRefBase& asset) override {
        // An empty path becomes null, which WriteFields later prints as "default none".
        return asset.GetPath().empty() ? json(nullptr) : json(asset.GetPath());
    }
};

// A default a file cannot rely on: the type starts the field unset and its load check demands it.
bool IsUnsetMarker(const json& value) {
    // NaN never equals itself, so it needs isnan rather than a comparison.
    if (value.is_number_float()) return std::isnan(value.get<double>());
    if (value.is_number_integer()) return value.get<std::int64_t>() == INT_MIN;
    // One unset part marks the whole value, so a vector with a single NaN component counts as
    // unset. An empty list or object has no such part and stays a usable default.
    if (value.is_array() || value.is_object())
        return std::any_of(value.begin(), value.end(), [](const json& v) { return IsUnsetMarker(v); });
    return false;
}

// Brings member names and file names to one form: "_maxSpeed" and "MaxSpeed" both become
// "maxspeed". Only leading underscores are dropped; later ones still count in the comparison.
std::string Normal(std::string_view name) {
    while (!name.empty() && name.front() == '_')
        name.remove_prefix(1);
    std::string out(name);
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The member's meaning as its class states it. A member inherited from a base class or held by a
// record has none here: its class is not known by name, and a guess would tell a designer wrong.
std::string FindMeaning(std::span<const FieldMeaning> meanings, const std::string& className,
                        std::string_view field) {
    const std::string key = Normal(field);
    // The class must match exactly while the member is compared in normal form; the first match
    // wins.
    for (const FieldMeaning& m : meanings)
        if (className == m.Class && Normal(m.Member) == key) return m.Meaning;
    return "";
}

// Numbers as a designer writes them: 0.35, not the nearest float's 17 digits.
json Readable(const json& value) {
    if (value.is_number_float()) {
        char text[32];
        // Six significant digits undo the float-to-double widening: 0.35f widens to
        // 0.3499999940..., prints as "0.35" and parses back to the double 0.35.
        std::snprintf(text, sizeof text, "%.6g", value.get<double>());
        const double rounded = std::strtod(text, nullptr);
        // Whole numbers become integers so that they dump as 2 and not 2.0. The 1e15 bound keeps
        // the cast within int64 range; infinities fail it and NaN fails the first test, so both
        // stay floating point.
        if (std::floor(rounded) == rounded && std::fabs(rounded) < 1e15)
            return static_cast<std::int64_t>(rounded);
        return rounded;
    }
    if (value.is_array() || value.is_object()) {
        json out = value;
        for (auto& v : out)
            v = Readable(v);
        return out;
    }
    return value;
}

// Records one FieldSchema per visited field. The overload chosen gives the kind, and the value
// passed in is ignored, since defaults come from the JSON. The Check calls then amend the entry of
// the same name. It keeps pointers to `defaults` and `out`, so both must outlive it.
class SchemaCollector final : public FieldVisitor {
public:
    SchemaCollector(const json& defaults, std::vector<FieldSchema>& out,
                    std::span<const FieldMeaning> meanings, std::string className)
        : _defaults(&defaults), _out(&out), _meanings(meanings), _class(std::move(className)) {}

    void Field(std::string_view name, bool&) override { Add(name, "true or false"); }
    void Field(std::string_view name, int&) override { Add(name, "integer"); }
    void Field(std::string_view name, float&) override { Add(name, "number"); }
    void Field(std::string_view name, std::string&) override { Add(name, "string"); }
    void Field(std::string_view name, glm::vec2&) override { Add(name, "[x, y]"); }
    void Field(std::string_view name, glm::vec3&) override { Add(name, "[x, y, z]"); }
    void Field(std::string_view name, glm::vec4&) override { Add(name, "[x, y, z, w]"); }
    void Field(std::string_view name, glm::quat&) override {
        Add(name, "rotation: [x, y, z] in degrees or a quaternion [x, y, z, w]");
    }
    void Field(std::string_view name, Color&) override { Add(name, "colour [r, g, b] or [r, g, b, a]"); }
    void Field(std::string_view name, SceneName&) override { Add(name, "scene name of the build list"); }
    void Field(std::string_view name, AssetAddress&) override {
        Add(name, "address: a file under assets/, loaded later");
    }
    void Field(std::string_view name, RefBase&, const RefTarget& target) override {
        Add(name, "reference to " + DemangleTypeName(target.TypeName) + " (its id in the same file)");
    }
    void Field(std::string_view name, AssetRefBase&, AssetKind kind, const RefTarget& target) override {
        Add(name, kind == AssetKind::Prefab
                      ? "prefab (a path under assets/)"
                      : "config " + DemangleTypeName(target.TypeName) + " (a path under assets/)");
    }
    void Field(std::string_view name, Event&) override {
        Add(name, "event: a list of calls {\"target\": id, \"method\": name, \"arg\": value}");
    }
    void List(std::string_view name, ListAccess& list) override {
        // This reference points into *_out and stays valid below because the inner collector
        // appends to its own vector.
        FieldSchema& field = Add(name, "list");
        // The element's kind, from an element of this throw-away instance.
        if (list.Size() == 0) list.Resize(1);
        std::vector<FieldSchema> element;
        // A named object, not a temporary, because the inner collector keeps its address. Being
        // empty, it gives the element's fields no defaults.
        const json none = json::object();
        SchemaCollector inner(none, element, _meanings, _class);
        list.VisitElement(0, inner);
        // An element that reports no field leaves the kind as plain "list".
        if (element.empty()) return;
        // A list whose element reports "number" with a range becomes "list of number" and takes
        // over that range; for record elements it takes over their members.
        field.Kind = "list of " + element.front().Kind;
        field.Range = element.front().Range;
        field.Members = std::move(element.front().Members);
    }
    void Record(std::string_view name, RecordAccess& record) override {
        FieldSchema& field = Add(name, "record");
        // Members find their defaults inside the record's own default object. An unnamed record,
        // such as a list element, has none to look in.
        const json* defaults = name.empty() ? nullptr : FindDefault(name);
        const json none = json::object();
        std::vector<FieldSchema> members;
        // The empty class name keeps members from matching a meaning of the enclosing class.
        SchemaCollector inner(defaults && defaults->is_object() ? *defaults : none, members, _meanings, "");
        record.Visit(inner);
        field.Members = std::move(members);
    }
    void CheckRange(std::string_view name, double, const FieldRange& range) override {
        Last(name).Range = range;
    }
    void CheckRequired(std::string_view name, bool) override { Last(name).Required = true; }
    void CheckPresent(std::string_view name) override { Last(name).Required = true; }
    void CheckOwnPart(std::string_view name, const Object*) override {
        // Appends to the kind already recorded, whereas CheckAssetFile replaces it.
        Last(name).Kind += ": this object or one under it";
    }
    void CheckAssetFile(std::string_view name, const std::string&, const AssetPathRule& rule) override {
        FieldSchema& field = Last(name);
        field.Kind = "file under assets/";
        if (!rule.Builtin.empty()) {
            field.Kind += " or a built-in name (";
            // Built-in names A and B give "file under assets/ or a built-in name (A, B)".
            for (std::size_t i = 0; i < rule.Builtin.size(); ++i)
                field.Kind.append(i ? ", " : "").append(rule.Builtin[i]);
            field.Kind += ")";
        }
        if (rule.AllowEmpty) field.Kind += "; \"\" for none";
    }

private:
    const json* FindDefault(std::string_view name) const {
        auto it = _defaults->find(std::string(name));
        return it == _defaults->end() ? nullptr : &*it;
    }
    // The returned reference is valid only until the next field is added, since push_back may move
    // the entries.
    FieldSchema& Add(std::string_view name, std::string kind) {
        FieldSchema field;
        field.Name = std::string(name);
        field.Kind = std::move(kind);
        // A field absent from the defaults keeps a null Default and is not marked required.
        if (const json* d = name.empty() ? nullptr : FindDefault(name)) {
            if (IsUnsetMarker(*d))
                field.Required = true;
            else
                field.Default = Readable(*d);
        }
        if (!name.empty()) field.Meaning = FindMeaning(_meanings, _class, name);
        _out->push_back(std::move(field));
        return _out->back();
    }
    // Searches from the newest entry, so a check may follow several fields and still find its own.
    // A check on a name that was not visited gets a new entry of kind "value".
    FieldSchema& Last(std::string_view name) {
        for (auto it = _out->rbegin(); it != _out->rend(); ++it)
            if (it->Name == name) return *it;
        return Add(name, "value");
    }

    const json* _defaults;
    std::vector<FieldSchema>* _out;
    std::span<const FieldMeaning> _meanings;
    std::string _class;
};

// Types registered only because code asked for them carry their compiler name, which no file
// writes.
bool IsFileName(const std::string& name) {
    // Rejects names starting with a digit or with N and a digit, as mangled names such as "3Foo"
    // or "N5scene3FooE" do; "Nav" passes.
    return !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0])) &&
           !(name.size() > 1 && name[0] == 'N' && std::isdigit(static_cast<unsigned char>(name[1])));
}

void WriteFields(const std::vector<FieldSchema>& fields, const std::string& indent, std::ostream& out) {
    for (const FieldSchema& f : fields) {
        out << indent << (f.Name.empty() ? "(element)" : f.Name) << ": " << f.Kind;
        if (f.Range)
            out << ", from " << Readable(f.Range->Min).dump() << " to " << Readable(f.Range->Max).dump();
        if (f.Required) {
            // Required wins over any default. A field with members prints no default of its own,
            // because each member's line carries one.
            out << ", required";
        } else if (!f.Default.is_null() && f.Members.empty()) {
            std::string text = f.Default.dump();
            // Longer texts are cut to 57 characters plus "...", 60 in all.
            if (text.size() > 60) text = text.substr(0, 57) + "...";
            out << ", default " << text;
        } else if (f.Members.empty()) {
            out << ", default none";
        }
        if (!f.Meaning.empty()) out << " - " << f.Meaning;
        out << "\n";
        if (!f.Members.empty()) WriteFields(f.Members, indent + "    ", out);
    }
}

} // namespace

std::vector<TypeSchema> DescribeTypes(const TypeRegistry& registry, std::span<const FieldMeaning> meanings) {
    std::vector<TypeSchema> types;
    for (const TypeInfo* info : registry.GetAll()) {
        // Types without a factory cannot be instantiated, so they are left out.
        if (!info->Create || !IsFileName(info->Name)) continue;
        std::unique_ptr<Object> instance = info->Create();
        auto* component = dynamic_cast<Component*>(instance.get());
        auto* config = dynamic_cast<ConfigAsset*>(instance.get());
        if (!component && !config) continue;
        // Both walks use the same field list, so the names in `defaults` match those the collector
        // asks for.
        const auto fields = [&](FieldVisitor& v) {
            if (component)
                component->Fields(v);
            else
                config->Fields(v);
        };
        json defaults = json::object();
        DefaultsContext context;
        JsonFieldWriter writer(defaults, context);
        fields(writer);
        TypeSchema type;
        type.Name = info->Name;
        type.Kind = info->Kind;
        const Object& object = *instance;
        // typeid on the reference gives the instance's dynamic class, the name meanings are looked
        // up by; it may differ from the registered name. The collector writes straight into
        // type.Fields, so `type` is moved only after the walk.
        SchemaCollector collector(defaults, type.Fields, meanings, DemangleTypeName(typeid(object).name()));
        fields(collector);
        types.push_back(std::move(type));
    }
    // Sorting by kind, then name, makes the output independent of registration order.
    std::sort(types.begin(), types.end(), [](const TypeSchema& a, const TypeSchema& b) {
        return a.Kind != b.Kind ? a.Kind < b.Kind : a.Name < b.Name;
    });
    return types;
}

void WriteSchema(const std::vector<TypeSchema>& types, std::ostream& out) {
    out << "# Types a file may name\n"
        << "# Components go in an object's \"components\" as {\"type\": NAME, FIELD: VALUE, ...}; a config "
           "asset\n"
        << "# file is {\"type\": NAME, FIELD: VALUE, ...}. A field's line: kind, the values a file may "
           "write, and\n"
        << "# either required or the default an absent field takes, then what it means. A decimal number\n"
        << "# without a range stays within " << Readable(kMaxFileNumber).dump() << " of zero.\n";
    for (const TypeSchema& type : types) {
        out << "\n"
            << type.Name << (type.Kind == TypeKind::Component ? " (component)" : " (config asset)") << "\n";
        if (type.Fields.empty()) out << "    no fields\n";
        WriteFields(type.Fields, "    ", out);
    }
}

} // namespace platform::scene
