#include "platform/scene/AssetPath.h"

#include <system_error>

namespace platform::scene {

namespace {
bool IsInside(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        // A trailing separator makes an empty last part; it names the folder itself.
        if (o->empty()) continue;
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}
} // namespace

std::string CheckAssetPath(const std::filesystem::path& root, std::string_view path) {
    if (path.empty()) return "an asset path must not be empty";
    if (path.find('\0') != std::string_view::npos) return "an asset path must not contain a NUL character";
    const std::filesystem::path p{std::string(path)};
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
        return "an asset path is relative to the assets folder";
    for (const auto& part : p) {
        if (part == "..") return "an asset path must not leave the assets folder";
    }
    // The words are fine; a link inside the folder may still point elsewhere. Only the part that
    // exists can be resolved, and only a link can take it out.
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::weakly_canonical(root, ec);
    if (ec) return {};
    const std::filesystem::path full = std::filesystem::weakly_canonical(root / p, ec);
    if (ec) return "an asset path cannot be resolved: " + ec.message();
    if (!IsInside(full, base)) return "an asset path must not lead out of the assets folder (a link)";
    return {};
}

} // namespace platform::scene
