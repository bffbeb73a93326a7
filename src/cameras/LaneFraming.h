#pragma once
// The game camera frames the field by what a player must see rather than by a fixed placement:
// the ground just behind the launcher sits on the bottom edge, the spawn line at a set height
// under the HUD, and on a portrait phone the lane's width at the launcher spans the screen, so
// a taller phone shows the same field with nothing empty below it. The pitch is what is solved:
// a taller screen looks down more steeply. Where the screen is too wide for the lane to fill it
// (landscape), the camera keeps a set pitch and the lane stands centred with room beside it.

#include "platform/scene/Component.h"

#include <glm/vec3.hpp>

namespace cameras {

/// What a framing asks for; distances are world units along the field (z, the launcher at 0).
struct LaneFramingSettings {
    float NearEdge = -2.2f;      ///< the ground z on the screen's bottom edge
    float FarLine = 32.0f;       ///< the ground z of the spawn line
    float FarLineHeight = 0.78f; ///< where the spawn line stands, 0 bottom edge .. 1 top edge
    float HalfWidth = 6.2f;      ///< half the width the screen shows at WidthAt
    float WidthAt = 0.0f;        ///< the z where the width is measured (the launcher)
    float FieldOfView = 45.0f;   ///< vertical, degrees
    float MinPitch = 30.0f;      ///< degrees below the horizon
    float MaxPitch = 80.0f;
    float WidePitch = 52.0f; ///< the pitch of a screen too wide for the lane to fill
};

/// A placement of the camera: looking down the field (+z), centred on x = 0.
struct LaneShot {
    glm::vec3 Position{0.0f};
    float Pitch = 0.0f;       ///< degrees below the horizon
    float FieldOfView = 0.0f; ///< vertical, degrees
    bool FillsWidth = false;  ///< the lane spans the screen's width at WidthAt
};

/// The placement meeting `settings` on a screen of `aspect` (width / height).
LaneShot FrameLane(const LaneFramingSettings& settings, float aspect);

/// On the main camera: places it by FrameLane for the display's shape, again whenever that shape
/// changes (a window resized, a phone turned), before anything reads the camera that frame.
class LaneFraming final : public platform::scene::Component {
public:
    LaneFramingSettings Settings;

    /// Places the camera now for a display of `width` x `height` pixels.
    void Place(float width, float height);

    void OnEnable() override;
    void Update() override;
    void Fields(platform::scene::FieldVisitor& v) override;

private:
    float _aspect = 0.0f; // the shape placed for; 0 before the first placement
};

} // namespace cameras
