#pragma once
// A problem in a data file: which file, where in it (a JSON pointer) and what was expected.
// Loaders throw LoadException internally; the public entry points turn it into one error line.

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace platform::scene {

struct LoadError {
    std::string File;    ///< as shown to the user, e.g. "assets/scenes/Game.json"
    std::string Pointer; ///< JSON pointer, "" for the whole file
    std::string Message;
    /// "assets/scenes/Game.json#/objects/0/name: expected a string"
    std::string ToString() const;
};

class LoadException : public std::runtime_error {
public:
    explicit LoadException(LoadError error)
        : std::runtime_error(error.ToString()), _error(std::move(error)) {}
    const LoadError& GetError() const { return _error; }

private:
    LoadError _error;
};

[[noreturn]] void ThrowLoadError(const std::string& file, const std::string& pointer,
                                 const std::string& message);

/// Parses a JSON document; throws LoadException naming `displayName` when it is malformed.
nlohmann::json ParseJson(std::string_view text, const std::string& displayName);
/// Reads and parses a file; throws LoadException when it is missing, unreadable or malformed.
nlohmann::json ReadJsonFile(const std::filesystem::path& path, const std::string& displayName);
/// Short description of a JSON value's kind for messages: "a string", "an array", ...
std::string DescribeJson(const nlohmann::json& value);
/// Appends an escaped member name (or index) to a JSON pointer.
std::string JoinPointer(const std::string& pointer, std::string_view member);
std::string JoinPointer(const std::string& pointer, std::size_t index);

} // namespace platform::scene
