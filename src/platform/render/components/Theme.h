#pragma once
// A theme is how one part of the game looks: its sky, its sun, its fog and the colours of the
// surfaces the levels are built from. The colours are named roles ("Lane", "Wall", "Enemy") rather
// than objects, so a prefab says which role a material plays and every level of a theme, its
// pooled enemies included, picks the colour up when its renderer is enabled.

#include "platform/render/Renderer.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/ConfigAsset.h"

#include <string>
#include <vector>

namespace platform::render::components {

/// The colour a theme gives materials of one role.
struct ThemeSurface {
    std::string Role;
    scene::Color Color{1.0f, 1.0f, 1.0f, 1.0f};
    void Fields(scene::FieldVisitor& v);
};

/// A theme file: {"type": "Theme", "Name": "MEADOW", "SkyTop": [...], "Surfaces": [...]}.
class Theme final : public scene::ConfigAsset {
public:
    /// What the player reads beside the level number.
    std::string Name;
    scene::Color SkyTop{0.36f, 0.62f, 0.98f, 1.0f};
    scene::Color SkyHorizon{0.93f, 0.80f, 0.98f, 1.0f};
    /// What distant surfaces fade into; usually close to the horizon.
    scene::Color FogColor{0.93f, 0.80f, 0.98f, 1.0f};
    float FogStart = 45.0f; ///< world units from the camera
    float FogEnd = 140.0f;
    glm::vec3 LightDirection{-0.45f, -1.0f, 0.75f}; ///< the way the sun shines, need not be unit
    scene::Color LightColor{1.0f, 0.97f, 0.92f, 1.0f};
    scene::Color AmbientSky{0.5f, 0.55f, 0.65f, 1.0f};
    scene::Color AmbientGround{0.35f, 0.32f, 0.36f, 1.0f};
    std::vector<ThemeSurface> Surfaces;

    /// The colour of `role`, or null when the theme leaves it to the material.
    const scene::Color* TryGetSurface(std::string_view role) const;
    /// The sky, sun and fog of this theme written over `settings` (multisampling is kept).
    void ApplyTo(RendererSettings& settings) const;

    void Fields(scene::FieldVisitor& v) override;
    /// Checks the fog range, the light direction and that no role is named twice.
    void OnLoaded() override;
};

/// On a level: while it is enabled its theme is the one the game is drawn in. The look stays
/// when the level goes, until the next level names its own, so a loading screen keeps it.
class ActiveTheme final : public scene::Component {
public:
    /// Written "Theme" in files: the theme's path.
    scene::AssetRef<components::Theme> Selected;

    void OnEnable() override;
    void Fields(scene::FieldVisitor& v) override;
};

} // namespace platform::render::components
