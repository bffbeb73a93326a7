/*
 * Turns a theme file into renderer settings and surface colours. Fields reads the values, OnLoaded
 * rejects unusable ones, and an enabled ActiveTheme hands the result to the render system. ApplyTo
 * and TryGetSurface then only read the theme.
 */
#include "platform/render/components/Theme.h"

#include "platform/app/Engine.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/LoadError.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace platform::render::components {

void ThemeSurface::Fields(scene::FieldVisitor& v) {
    v.Field("Role", Role);
    v.Field("Color", Color);
}

const scene::Color* Theme::TryGetSurface(std::string_view role) const {
    // A linear search in file order; OnLoaded refuses repeated roles, so at most one entry can
    // match. The pointer leads into Surfaces and is valid only while that vector is unchanged.
    for (const ThemeSurface& s : Surfaces)
        if (s.Role == role) return &s.Color;
    return nullptr;
}

void Theme::ApplyTo(RendererSettings& settings) const {
    auto rgb = [](const scene::Color& c) { return glm::vec3(c.R, c.G, c.B); };
    // Alpha is fixed at 1 for both sky colours, whatever the file gives.
    settings.SkyTop = {SkyTop.R, SkyTop.G, SkyTop.B, 1.0f};
    settings.SkyBottom = {SkyHorizon.R, SkyHorizon.G, SkyHorizon.B, 1.0f};
    settings.FogColor = rgb(FogColor);
    settings.FogStart = FogStart;
    settings.FogEnd = FogEnd;
    settings.LightDirection = LightDirection;
    settings.LightColor = rgb(LightColor);
    settings.AmbientSky = rgb(AmbientSky);
    settings.AmbientGround = rgb(AmbientGround);
}

void Theme::Fields(scene::FieldVisitor& v) {
    v.Field("Name", Name);
    v.Field("SkyTop", SkyTop);
    v.Field("SkyHorizon", SkyHorizon);
    v.Field("FogColor", FogColor);
    v.Field("FogStart", FogStart);
    v.Field("FogEnd", FogEnd);
    v.Field("LightDirection", LightDirection);
    v.Field("LightColor", LightColor);
    v.Field("AmbientSky", AmbientSky);
    v.Field("AmbientGround", AmbientGround);
    v.Field("Surfaces", Surfaces);
}

void Theme::OnLoaded() {
    using scene::ThrowLoadError;
    if (Name.empty()) ThrowLoadError(GetPath(), "/Name", "expected the name a player reads");
    if (!std::isfinite(FogStart) || FogStart < 0.0f)
        ThrowLoadError(GetPath(), "/FogStart", "expected a distance, 0 or more");
    // Compared after FogStart is known to be finite. Equal distances are refused too: with
    // FogStart 45, a FogEnd of 45 fails and 140 passes.
    if (!std::isfinite(FogEnd) || FogEnd <= FogStart)
        ThrowLoadError(GetPath(), "/FogEnd", "expected a distance greater than FogStart");
    // Written as a negated "greater than" so that a NaN length, for which every comparison is
    // false, is refused along with a near-zero one.
    if (!(glm::length(LightDirection) > 1e-4f))
        ThrowLoadError(GetPath(), "/LightDirection", "expected a direction, not [0, 0, 0]");
    for (std::size_t i = 0; i < Surfaces.size(); ++i) {
        if (Surfaces[i].Role.empty())
            ThrowLoadError(GetPath(), "/Surfaces/" + std::to_string(i) + "/Role", "expected a role name");
        // Looks only at earlier entries, so the later duplicate is the one reported: for Lane,
        // Wall, Lane, i = 2 meets j = 0 and the message names /Surfaces/2/Role and /Surfaces/0.
        for (std::size_t j = 0; j < i; ++j)
            if (Surfaces[j].Role == Surfaces[i].Role)
                ThrowLoadError(GetPath(), "/Surfaces/" + std::to_string(i) + "/Role",
                               "role \"" + Surfaces[i].Role + "\" is already given at /Surfaces/" +
                                   std::to_string(j));
    }
}

void ActiveTheme::OnEnable() {
    if (auto* system = GetEngine().TryGetSubsystem<RenderSystem>())
        if (const auto* theme = Selected.TryGet()) system->SetTheme(theme);
}

void ActiveTheme::Fields(scene::FieldVisitor& v) {
    v.Field("Theme", Selected, scene::Required);
}

} // namespace platform::render::components
