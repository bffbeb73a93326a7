/*
 * Moves C++ fields to and from JSON through visitor calls that name one field at a time. When
 * reading, Find looks up the name and records in _lastFound whether it was written, and several
 * Check methods rely on that, so a check must follow the read of its own field. A missing member
 * leaves the C++ value as it was, while a bad one throws an error with a JSON pointer to the spot.
 * Lists reuse the same visitor, with an empty name meaning the current element; records get a
 * nested visitor. References and assets are left to the context in both directions.
 */
#include "platform/scene/JsonFields.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace platform::scene {

using nlohmann::json;

std::string DemangleTypeName(const char* mangled) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, so the deleter has to be free rather than delete.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                               std::free);
    // When demangling fails the raw name is kept, so messages still have something to show. A
    // result such as "platform::scene::Transform" is cut below to "Transform".
    std::string name = status == 0 && out ? out.get() : mangled;
    // Messages name the type as files do, without namespaces.
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

JsonFieldReader::JsonFieldReader(const json& object, std::string pointer, FieldReadContext& context,
                                 std::vector<std::string> ignored)
    : _object(&object), _pointer(std::move(pointer)), _context(&context), _ignored(std::move(ignored)) {}

// The reader gets an empty object plus one separate value. Find answers only for `field`, so
// visiting a whole object changes that field and leaves its other fields alone.
JsonFieldReader JsonFieldReader::ForOneField(const json& value, std::string valuePointer, std::string field,
                                             FieldReadContext& context) {
    // Static because the reader keeps a pointer to its object; a local would be gone once this
    // function returns.
    static const json kEmpty = json::object();
    JsonFieldReader reader(kEmpty, "", context);
    reader._oneValue = &value;
    reader._oneField = std::move(field);
    reader._onePointer = std::move(valuePointer);
    return reader;
}

bool JsonFieldReader::WasVisited(std::string_view name) const {
    return std::find(_visited.begin(), _visited.end(), name) != _visited.end();
}

// Looks up a field and sets _lastFound for the checks that follow. An empty name means the element
// List is visiting, which is not recorded as a visited member. Returns nullptr when there is
// nothing to read, and callers then keep the current value.
const json* JsonFieldReader::Find(std::string_view name) {
    if (name.empty()) {
        _lastFound = _element != nullptr;
        return _element;
    }
    // Recorded before the lookup, so a field counts as visited even when the JSON lacks it.
    // WasVisited depends on this to tell whether a type has the field at all.
    _visited.emplace_back(name);
    if (_oneValue) {
        _lastFound = name == _oneField;
        return _lastFound ? _oneValue : nullptr;
    }
    auto it = _object->find(name);
    _lastFound = it != _object->end();
    return _lastFound ? &*it : nullptr;
}

namespace {
// Prints numbers without trailing zeros: 3.0 gives "3", and 2.5 goes through "2.500000" to "2.5".
// std::to_string keeps six decimals, so 0.0000001 comes out as "0".
std::string FormatNumber(double value) {
    // The size limit keeps the cast to long long in range. NaN fails the first test, since it
    // equals nothing, and so never reaches the cast.
    if (std::floor(value) == value && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    std::string text = std::to_string(value);
    // The loop stops at the decimal point, so zeros that belong to the whole part survive:
    // "1000000000000000.000000" loses only its decimals, and then the point.
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}
std::string OutOfSenseMessage(double value) {
    return "expected a number from -" + FormatNumber(kMaxFileNumber) + " to " + FormatNumber(kMaxFileNumber) +
           " (no measure in a file goes further), got " + FormatNumber(value);
}
} // namespace

// Both limits are inclusive. A field that was not written is skipped, so a default set in C++ may
// lie outside the range.
void JsonFieldReader::CheckRange(std::string_view name, double value, const FieldRange& range) {
    if (!_context->CheckRules || !_lastFound) return;
    if (value >= range.Min && value <= range.Max) return;
    Fail(name, "expected a value from " + FormatNumber(range.Min) + " to " + FormatNumber(range.Max) +
                   ", got " + FormatNumber(value));
}

// Passes whenever the reference is filled, even if this JSON did not write it. _lastFound only
// chooses between the messages for an explicit null and for a missing member.
void JsonFieldReader::CheckRequired(std::string_view name, bool filled) {
    if (!_context->CheckRules || filled) return;
    if (_oneValue && name != _oneField) return; // the other fields were checked where they were read
    Fail(name, _lastFound ? "a reference is required here, got null"
                          : "a reference is required here and is missing");
}

void JsonFieldReader::CheckPresent(std::string_view name) {
    if (!_context->CheckRules || _lastFound) return;
    // With a one-field reader every other field looks missing, so without this line an override
    // would fail on fields it never meant to touch.
    if (_oneValue && name != _oneField) return;
    Fail(name, "a value is required here and is missing");
}

// Walks from the target up through its parents until it meets Owner, so the object itself and
// anything below it at any depth pass. A null target is left to CheckRequired.
void JsonFieldReader::CheckOwnPart(std::string_view name, const Object* target) {
    if (!_context->CheckRules || !_lastFound || !target || !Owner) return;
    if (_oneValue && name != _oneField) return;
    // The const_cast only suits ToGameObject's parameter; the result goes straight back to a const
    // pointer. If it is null the loop does not run and the check fails.
    const auto* object = static_cast<const GameObject*>(detail::ToGameObject(const_cast<Object*>(target)));
    for (const Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->TryGetParent())
        if (&t->GetGameObject() == Owner) return;
    Fail(name, "expected a part of \"" + Owner->GetName() + "\" (the object itself or one under it), got " +
                   (object ? "\"" + object->GetName() + "\"" : std::string("an object outside it")));
}

void JsonFieldReader::CheckAssetFile(std::string_view name, const std::string& path,
                                     const AssetPathRule& rule) {
    // The order matters: a permitted empty path and the built-in names are accepted before
    // CheckAddress, which would look for them as files.
    if (!_context->CheckRules || !_lastFound) return;
    if (path.empty() && rule.AllowEmpty) return;
    if (std::find(rule.Builtin.begin(), rule.Builtin.end(), path) != rule.Builtin.end()) return;
    try {
        _context->CheckAddress(path, PointerOf(name));
    } catch (const LoadException& e) {
        // A mistyped built-in name reads as a missing file; the names it may have meant help more.
        if (rule.Builtin.empty() || path.find_first_of("/.") != std::string::npos) throw;
        std::string names;
        for (std::string_view builtin : rule.Builtin)
            names.append(names.empty() ? "" : ", ").append(builtin);
        ThrowLoadError(e.GetError().File, e.GetError().Pointer,
                       e.GetError().Message + ", and not a built-in name (" + names + ")");
    }
}

// Finds where a value sits in the source file. List elements and the single override value live
// outside _object's own members, so their pointers are stored rather than built from _pointer.
std::string JsonFieldReader::PointerOf(std::string_view name) const {
    if (name.empty()) return _elementPointer;
    if (_oneValue && name == _oneField) return _onePointer;
    return JoinPointer(_pointer, name);
}

void JsonFieldReader::Fail(std::string_view name, const std::string& message) const {
    ThrowLoadError(_context->File, PointerOf(name), message);
}

// Call this only after all fields have been visited; a member whose field has not been visited yet
// would be reported as unknown. It throws at the first unknown member.
void JsonFieldReader::CheckUnknownMembers(std::string_view typeName) const {
    for (auto it = _object->begin(); it != _object->end(); ++it) {
        const std::string& key = it.key();
        if (std::find(_visited.begin(), _visited.end(), key) != _visited.end()) continue;
        if (std::find(_ignored.begin(), _ignored.end(), key) != _ignored.end()) continue;
        ThrowLoadError(_context->File, JoinPointer(_pointer, key),
                       "unknown field \"" + key + "\" for " + std::string(typeName));
    }
}

void JsonFieldReader::Field(std::string_view name, bool& value) {
    const json* v = Find(name);
    if (!v) return;
    if (!v->is_boolean()) Fail(name, "expected true or false, got " + DescribeJson(*v));
    value = v->get<bool>();
}

void JsonFieldReader::Field(std::string_view name, int& value) {
    const json* v = Find(name);
    if (!v) return;
    // Large unsigned values must be caught before the signed read below. 18446744073709551615 read
    // as int64_t would become -1 and pass the range test.
    if (v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX))
        Fail(name, "integer out of range");
    // Also true for unsigned numbers, so both integer kinds end here. A number written as 3.0 is a
    // float to the parser and is refused.
    if (v->is_number_integer()) {
        const auto i = v->get<std::int64_t>();
        if (i < INT32_MIN || i > INT32_MAX) Fail(name, "integer out of range");
        value = static_cast<int>(i);
        return;
    }
    Fail(name, "expected an integer, got " + DescribeJson(*v));
}

void JsonFieldReader::Field(std::string_view name, float& value) {
    const json* v = Find(name);
    if (!v) return;
    if (!v->is_number()) Fail(name, "expected a number, got " + DescribeJson(*v));
    const double d = v->get<double>();
    // Tested after narrowing, because a number can fit a double and not a float: 1e39 is finite as
    // a double but becomes infinity as a float.
    if (!std::isfinite(static_cast<float>(d))) Fail(name, "number out of range");
    // Copies repeat values the program made, which may lie past what a file would write.
    if (_context->CheckRules && std::fabs(d) > kMaxFileNumber) Fail(name, OutOfSenseMessage(d));
    value = static_cast<float>(d);
}

void JsonFieldReader::Field(std::string_view name, std::string& value) {
    const json* v = Find(name);
    if (!v) return;
    if (!v->is_string()) Fail(name, "expected a string, got " + DescribeJson(*v));
    value = v->get<std::string>();
}

// Checks the array length before writing, so `out` needs room for maxCount floats and no more.
// Entries past the given length stay untouched, which lets callers preset defaults. Element errors
// point at the element: the second number of "/position" is reported at "/position/1".
void JsonFieldReader::ReadFloats(std::string_view name, const json& v, float* out, std::size_t minCount,
                                 std::size_t maxCount, std::size_t& count) {
    const std::string expected = minCount == maxCount ? "an array of " + std::to_string(minCount) + " numbers"
                                                      : "an array of " + std::to_string(minCount) + " to " +
                                                            std::to_string(maxCount) + " numbers";
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount)
        Fail(name, "expected " + expected + ", got " + DescribeJson(v));
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number())
            ThrowLoadError(_context->File, JoinPointer(PointerOf(name), i),
                           "expected a number, got " + DescribeJson(v[i]));
        const float f = static_cast<float>(v[i].get<double>());
        if (!std::isfinite(f))
            ThrowLoadError(_context->File, JoinPointer(PointerOf(name), i), "number out of range");
        if (_context->CheckRules && std::fabs(v[i].get<double>()) > kMaxFileNumber)
            ThrowLoadError(_context->File, JoinPointer(PointerOf(name), i),
                           OutOfSenseMessage(v[i].get<double>()));
        out[i] = f;
    }
    count = v.size();
}

void JsonFieldReader::Field(std::string_view name, glm::vec2& value) {
    const json* v = Find(name);
    if (!v) return;
    std::size_t n = 0;
    ReadFloats(name, *v, &value.x, 2, 2, n);
}

void JsonFieldReader::Field(std::string_view name, glm::vec3& value) {
    const json* v = Find(name);
    if (!v) return;
    // Read into a local array first, so a bad element throws before `value` is changed.
    float f[3];
    std::size_t n = 0;
    ReadFloats(name, *v, f, 3, 3, n);
    value = {f[0], f[1], f[2]};
}

void JsonFieldReader::Field(std::string_view name, glm::vec4& value) {
    const json* v = Find(name);
    if (!v) return;
    float f[4];
    std::size_t n = 0;
    ReadFloats(name, *v, f, 4, 4, n);
    value = {f[0], f[1], f[2], f[3]};
}

// Accepts two forms: three numbers are Euler angles in degrees, four are a quaternion in x, y, z,
// w order. For example, [0, 90, 0] is a quarter turn about y.
void JsonFieldReader::Field(std::string_view name, glm::quat& value) {
    const json* v = Find(name);
    if (!v) return;
    float f[4];
    std::size_t n = 0;
    ReadFloats(name, *v, f, 3, 4, n);
    if (n == 3) {
        value = glm::quat(glm::radians(glm::vec3(f[0], f[1], f[2])));
        return;
    }
    // glm's constructor takes w first while the JSON has it last, hence f[3] in front. The writer
    // uses the same x, y, z, w order.
    glm::quat q(f[3], f[0], f[1], f[2]);
    const float len = glm::length(q);
    // Guards the division below. Written as a negated comparison so that a NaN length would fail
    // too.
    if (!(len > 1e-6f)) Fail(name, "a rotation quaternion must not be zero");
    value = q / len;
}

void JsonFieldReader::Field(std::string_view name, Color& value) {
    const json* v = Find(name);
    if (!v) return;
    // The alpha of 1 remains when only three numbers are given, so [1, 0, 0] reads as opaque red.
    float f[4] = {1, 1, 1, 1};
    std::size_t n = 0;
    ReadFloats(name, *v, f, 3, 4, n);
    value = {f[0], f[1], f[2], f[3]};
}

void JsonFieldReader::Field(std::string_view name, SceneName& value) {
    const json* v = Find(name);
    if (!v) return;
    if (!v->is_string()) Fail(name, "expected a scene name (string), got " + DescribeJson(*v));
    value.Name = v->get<std::string>();
    _context->CheckSceneName(value.Name, PointerOf(name));
}

void JsonFieldReader::Field(std::string_view name, AssetAddress& value) {
    const json* v = Find(name);
    if (!v) return;
    if (!v->is_string()) Fail(name, "expected an asset address (string), got " + DescribeJson(*v));
    value.Path = v->get<std::string>();
    _context->CheckAddress(value.Path, PointerOf(name));
}

void JsonFieldReader::Field(std::string_view name, RefBase& ref, const RefTarget& target) {
    const json* v = Find(name);
    if (!v) return;
    const std::string pointer = PointerOf(name);
    Object* object = _context->ResolveRef(*v, pointer);
    // An explicit null clears the reference, unlike a missing member, which returned above and
    // left it alone.
    if (!object) {
        ref.Reset();
        return;
    }
    // The context knows nothing of the type the field wants, so the conversion is done here. The
    // converted pointer is the one to store, and null means the object is of another type.
    Object* converted = target.Convert(object);
    if (!converted) {
        const std::string have =
            object->GetTypeName().empty() ? DemangleTypeName(typeid(*object).name()) : object->GetTypeName();
        ThrowLoadError(_context->File, pointer,
                       "the referenced " + have + " is not a " + DemangleTypeName(target.TypeName));
    }
    ref.Set(converted);
}

void JsonFieldReader::Field(std::string_view name, AssetRefBase& ref, AssetKind kind,
                            const RefTarget& target) {
    const json* v = Find(name);
    if (!v) return;
    const std::string pointer = PointerOf(name);
    std::string path;
    Object* asset = _context->ResolveAsset(*v, kind, pointer, path);
    if (!asset) {
        ref.Reset();
        return;
    }
    Object* converted = target.Convert(asset);
    if (!converted) {
        ThrowLoadError(_context->File, pointer,
                       "asset \"" + path + "\" is a " + asset->GetTypeName() + ", not a " +
                           DemangleTypeName(target.TypeName));
    }
    ref.Set(path, converted);
}

void JsonFieldReader::Field(std::string_view name, Event& event) {
    const json* v = Find(name);
    if (!v) return;
    const std::string pointer = PointerOf(name);
    if (!v->is_array()) Fail(name, "expected an array of calls, got " + DescribeJson(*v));
    // The array replaces the calls already present instead of adding to them; an empty array
    // leaves the event without calls.
    event.Calls.clear();
    for (std::size_t i = 0; i < v->size(); ++i) {
        const json& c = (*v)[i];
        const std::string cp = JoinPointer(pointer, i);
        if (!c.is_object())
            ThrowLoadError(_context->File, cp,
                           "expected a call {\"target\", \"method\", \"arg\"}, got " + DescribeJson(c));
        for (auto it = c.begin(); it != c.end(); ++it) {
            if (it.key() != "target" && it.key() != "method" && it.key() != "arg")
                ThrowLoadError(_context->File, JoinPointer(cp, it.key()),
                               "unknown member \"" + it.key() + "\" of a call");
        }
        if (!c.contains("target")) ThrowLoadError(_context->File, cp, "a call needs a \"target\"");
        // The contains test has to come first, because operator[] on a const json requires the key
        // to exist.
        if (!c.contains("method") || !c["method"].is_string())
            ThrowLoadError(_context->File, JoinPointer(cp, "method"),
                           "a call needs a \"method\" name (a string)");
        EventCall call;
        call.Method = c["method"].get<std::string>();
        Object* targetObject = _context->ResolveRef(c["target"], JoinPointer(cp, "target"));
        // The earlier test only proves the key is there; a target written as null gets this far
        // and is refused here.
        if (!targetObject) ThrowLoadError(_context->File, JoinPointer(cp, "target"), "a call needs a target");
        // An object id names the first of its components that has the method.
        Object* resolved = nullptr;
        auto hasMethod = [&](Object* o) {
            return o->TryGetTypeInfo() && o->TryGetTypeInfo()->Methods.TryGet(call.Method) != nullptr;
        };
        if (hasMethod(targetObject))
            resolved = targetObject;
        else if (Object* go = detail::ToGameObject(targetObject); go && go == targetObject)
            resolved = detail::FirstComponentWithMethod(go, call.Method);
        if (!resolved) {
            const std::string have =
                targetObject->GetTypeName().empty() ? "object" : targetObject->GetTypeName();
            ThrowLoadError(_context->File, JoinPointer(cp, "method"),
                           have + " has no method \"" + call.Method + "\"");
        }
        // Stores the component that was found rather than the object that was named, so writing
        // the event later encodes that component.
        call.Target.Set(resolved);
        if (auto a = c.find("arg"); a != c.end()) {
            // is_number() is true for integers as well, so the integer test must come before it: 3
            // is stored as an int and 3.0 as a float. A null argument counts the same as none.
            if (a->is_boolean())
                call.Arg = a->get<bool>();
            else if (a->is_number_integer())
                call.Arg = static_cast<int>(a->get<std::int64_t>());
            else if (a->is_number())
                call.Arg = static_cast<float>(a->get<double>());
            else if (a->is_string())
                call.Arg = a->get<std::string>();
            else if (!a->is_null())
                ThrowLoadError(_context->File, JoinPointer(cp, "arg"),
                               "expected a boolean, number or string, got " + DescribeJson(*a));
        }
        event.Calls.push_back(std::move(call));
    }
}

void JsonFieldReader::List(std::string_view name, ListAccess& list) {
    const json* v = Find(name);
    if (!v) return;
    const std::string pointer = PointerOf(name);
    if (!v->is_array()) Fail(name, "expected an array, got " + DescribeJson(*v));
    // Lists can nest, and the inner one is reached with an empty name through the same two
    // members. They are saved here and restored at the end so the outer list continues from its
    // own element.
    const json* savedElement = _element;
    std::string savedPointer = _elementPointer;
    // Sized before the loop so that each index exists when VisitElement reads into it.
    list.Resize(v->size());
    for (std::size_t i = 0; i < v->size(); ++i) {
        _element = &(*v)[i];
        _elementPointer = JoinPointer(pointer, i);
        list.VisitElement(i, *this);
    }
    _element = savedElement;
    _elementPointer = std::move(savedPointer);
}

void JsonFieldReader::Record(std::string_view name, RecordAccess& record) {
    const json* v = Find(name);
    if (!v) return;
    if (!v->is_object()) Fail(name, "expected an object, got " + DescribeJson(*v));
    // A separate reader gives the record its own visited names, so a record member and an outer
    // field may share a name. It also leaves the outer _lastFound describing the record itself.
    JsonFieldReader nested(*v, PointerOf(name), *_context);
    record.Visit(nested);
    nested.CheckUnknownMembers("this record");
}

// --- Writer ------------------------------------------------------------------------------------

JsonFieldWriter::JsonFieldWriter(json& object, FieldWriteContext& context)
    : _object(&object), _context(&context) {
    // Anything other than an object, such as a fresh null value, is replaced, so even a type
    // without fields is written as {}.
    if (!_object->is_object()) *_object = json::object();
}

// Gives the place to write to: the current list element for an empty name, otherwise the named
// member, which operator[] creates if needed.
json& JsonFieldWriter::Slot(std::string_view name) {
    if (name.empty()) return *_element;
    return (*_object)[std::string(name)];
}

void JsonFieldWriter::Field(std::string_view name, bool& value) {
    Slot(name) = value;
}
void JsonFieldWriter::Field(std::string_view name, int& value) {
    Slot(name) = value;
}
void JsonFieldWriter::Field(std::string_view name, float& value) {
    Slot(name) = value;
}
void JsonFieldWriter::Field(std::string_view name, std::string& value) {
    Slot(name) = value;
}
void JsonFieldWriter::Field(std::string_view name, glm::vec2& v) {
    Slot(name) = json::array({v.x, v.y});
}
void JsonFieldWriter::Field(std::string_view name, glm::vec3& v) {
    Slot(name) = json::array({v.x, v.y, v.z});
}
void JsonFieldWriter::Field(std::string_view name, glm::vec4& v) {
    Slot(name) = json::array({v.x, v.y, v.z, v.w});
}
// Always four numbers, so a rotation read from three angles is written back as a quaternion.
void JsonFieldWriter::Field(std::string_view name, glm::quat& q) {
    Slot(name) = json::array({q.x, q.y, q.z, q.w});
}
void JsonFieldWriter::Field(std::string_view name, Color& c) {
    Slot(name) = json::array({c.R, c.G, c.B, c.A});
}

void JsonFieldWriter::Field(std::string_view name, SceneName& value) {
    Slot(name) = value.Name;
}

void JsonFieldWriter::Field(std::string_view name, AssetAddress& value) {
    Slot(name) = value.Path;
}

void JsonFieldWriter::Field(std::string_view name, RefBase& ref, const RefTarget&) {
    Slot(name) = _context->EncodeRef(ref.TryGetObject());
}

void JsonFieldWriter::Field(std::string_view name, AssetRefBase& ref, AssetKind, const RefTarget&) {
    Slot(name) = _context->EncodeAsset(ref);
}

void JsonFieldWriter::Field(std::string_view name, Event& event) {
    json calls = json::array();
    for (const auto& c : event.Calls) {
        json call = {{"target", _context->EncodeRef(c.Target.TryGetObject())}, {"method", c.Method}};
        std::visit(
            [&](const auto& a) {
                using A = std::decay_t<decltype(a)>;
                // A call without an argument gets no "arg" member, which the reader accepts as no
                // argument.
                if constexpr (!std::is_same_v<A, std::monostate>) call["arg"] = a;
            },
            c.Arg);
        calls.push_back(std::move(call));
    }
    Slot(name) = std::move(calls);
}

void JsonFieldWriter::List(std::string_view name, ListAccess& list) {
    json out = json::array();
    json* saved = _element;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        json element;
        _element = &element;
        list.VisitElement(i, *this);
        out.push_back(std::move(element));
    }
    // Restored before Slot is called: for a list inside a list the name is empty, and Slot must
    // then return the outer element, not the finished inner one.
    _element = saved;
    Slot(name) = std::move(out);
}

void JsonFieldWriter::Record(std::string_view name, RecordAccess& record) {
    // Starts as an object and is filled through its own writer, so the record's member names
    // cannot mix with those of the enclosing object.
    json out = json::object();
    JsonFieldWriter nested(out, *_context);
    record.Visit(nested);
    Slot(name) = std::move(out);
}

} // namespace platform::scene
