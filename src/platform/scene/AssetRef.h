#pragma once

#include "platform/scene/Object.h"

#include <string>

namespace platform::scene {

enum class AssetKind { Config, Prefab };

/// Untyped reference to an asset by its path under the assets folder; see AssetRef<T>.
class AssetRefBase {
public:
    const std::string& GetPath() const { return _path; }
    Object* TryGetObject() const { return _ref.TryGetObject(); }
    void Set(std::string path, const Object* asset) {
        _path = std::move(path);
        _ref.Set(asset);
    }
    void Reset() { Set({}, nullptr); }

private:
    std::string _path;
    RefBase _ref;
};

/// A config asset or prefab shared by path; the asset database owns it.
template <class T>
class AssetRef : public AssetRefBase {
public:
    T* TryGet() const { return static_cast<T*>(TryGetObject()); }
    explicit operator bool() const { return TryGet() != nullptr; }
    T* operator->() const { return TryGet(); }
};

} // namespace platform::scene
