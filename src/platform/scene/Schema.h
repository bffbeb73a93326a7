#pragma once
// The designer's reference: every type a file may name, with each field's kind, range, default or
// requirement and its meaning. It is read from the same field lists that load the files, and the
// meanings from the comments of the code (scripts/field-meanings), so it cannot disagree with
// what loading accepts.

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace platform::scene {

/// One member's one-line contract, as its header states it.
struct FieldMeaning {
    const char* Class;
    const char* Member;
    const char* Meaning;
};

/// Every member meaning found in the headers under src/ (generated at build time).
std::span<const FieldMeaning> GetFieldMeanings();

struct FieldSchema {
    std::string Name;
    std::string Kind;                 ///< "integer", "number", "vector3", "reference to Text", ...
    std::optional<FieldRange> Range;  ///< the values a file may write, when declared
    bool Required = false;            ///< a file must write it (declared, or no usable default)
    nlohmann::json Default;           ///< what an absent field takes, when not required
    std::string Meaning;              ///< "" when the code states none
    std::vector<FieldSchema> Members; ///< of a record, or of a list's record elements
};

struct TypeSchema {
    std::string Name;
    TypeKind Kind = TypeKind::Component;
    std::vector<FieldSchema> Fields;
};

/// The schema of every type of `registry` that files can create, by name.
std::vector<TypeSchema> DescribeTypes(const TypeRegistry& registry,
                                      std::span<const FieldMeaning> meanings = GetFieldMeanings());

/// The schema as a readable text: one heading per type, one line per field.
void WriteSchema(const std::vector<TypeSchema>& types, std::ostream& out);

} // namespace platform::scene
