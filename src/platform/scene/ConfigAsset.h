#pragma once

#include "platform/scene/Object.h"

#include <string>

namespace platform::scene {

class FieldVisitor;

/// A data asset shared by path (game configuration, level lists, screen collections). Files:
/// {"type": "ConfigBullet", "_speed": 12, ...}. Owned by the asset database.
class ConfigAsset : public Object {
public:
    virtual void Fields(FieldVisitor&) {}
    /// Runs after the fields were loaded (derived values, checks). A LoadException thrown here
    /// with an empty file name is reported against this asset's file.
    virtual void OnLoaded() {}
    /// Path under the assets folder; "" for an asset made in code.
    const std::string& GetPath() const { return _path; }
    void SetPath(std::string path) { _path = std::move(path); }

private:
    std::string _path;
};

} // namespace platform::scene
