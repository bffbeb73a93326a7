#pragma once
// The engine's UI subsystem: the display service, the layout of every canvas, the UI overlay
// drawn by the render system, and the dispatch of the primary pointer. Pointer order: the
// top-most canvas (by SortOrder) whose GraphicRaycaster is enabled, that is not faded out, and
// that has an image or label under the pointer takes it, and the nearest object up from there
// with a component that handles pointer events (a Button, a Slider) gets down / up / click. When
// no UI is hit, a ray from the main camera goes into the world through the physics ray cast
// plugged in with SetWorldRaycaster, and every component of the object hit gets the events.

#include "platform/app/ISubsystem.h"
#include "platform/render/CameraView.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/scene/Object.h"
#include "platform/scene/PointerEventData.h"
#include "platform/ui/Display.h"

#include <functional>
#include <optional>
#include <vector>

namespace platform::app {
class Engine;
}
namespace platform::scene {
class Component;
class GameObject;
} // namespace platform::scene

namespace platform::ui::components {

class Canvas;

class UiSystem final : public app::ISubsystem, public render::components::IOverlayDrawer {
public:
    /// The physics side: the object whose collider the ray hits first, or null.
    using WorldRaycaster = std::function<scene::GameObject*(const render::Ray& ray)>;

    explicit UiSystem(app::Engine& engine, glm::ivec2 displaySize = {1080, 1920});

    /// The display: its size follows the window each frame (or stays as given when headless).
    Display& GetDisplay() { return _display; }
    void SetWorldRaycaster(WorldRaycaster raycaster) { _worldRaycaster = std::move(raycaster); }

    void Add(Canvas& canvas) { _canvases.push_back(&canvas); }
    void Remove(Canvas& canvas);

    /// Lays out every canvas for the current display (done each frame before dispatching).
    void Layout();
    /// The object that would get a tap at `point` (display pixels), or null; `hit` receives the
    /// object actually under it (which may block without handling).
    scene::GameObject* FindUiTarget(glm::vec2 point, scene::GameObject** hit = nullptr) const;

    void BeginFrame() override;
    void DispatchEvents() override;
    void DrawOverlay(render::QuadList& overlay, render::Font* defaultFont, glm::ivec2 displaySize) override;

private:
    enum class Kind { Down, Up, Click };
    void Send(scene::GameObject& target, Kind kind, const scene::PointerEventData& data);
    const render::Sprite* TryGetSprite(const std::string& name);
    void SortCanvases() const;
    /// What one canvas's pieces are drawn into and with.
    struct CanvasPass;
    /// Draws `object`'s piece of the canvas, then its active children outside nested canvases.
    void DrawTree(scene::GameObject& object, const CanvasPass& pass);

    app::Engine* _engine;
    Display _display;
    WorldRaycaster _worldRaycaster;
    mutable std::vector<Canvas*> _canvases;
    scene::Ref<scene::GameObject> _pressed;
    bool _pressedIsUi = false;
    glm::vec2 _pressPosition{0.0f};
    glm::vec2 _lastPosition{0.0f};
    std::vector<scene::Component*> _scratch;
};

} // namespace platform::ui::components
