/*
 * Lays out and draws the registered canvases and routes the pointer to their objects.
 * DispatchEvents and DrawOverlay both run Layout first, which writes screen rectangles into the
 * RectTransforms; hit tests, sliders and drawing then read them. Canvases are kept in ascending
 * SortOrder: drawing walks the list forwards and hit tests walk it backwards, so what lies on top
 * gets the pointer first. The object that was pressed is remembered across frames, and drag,
 * release and click refer to it.
 */
#include "platform/ui/components/UiSystem.h"

#include "platform/app/Engine.h"
#include "platform/input/components/InputSystem.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/components/UiComponents.h"

#include <algorithm>
#include <cmath>

namespace platform::ui::components {
namespace {

using scene::GameObject;

// A canvas below another canvas is a UI tree of its own: it is laid out, drawn and hit on its own
// turn while enabled and not at all while disabled, so a screen can be switched off by its canvas.
bool IsNestedCanvas(const GameObject& o) {
    // Tests for presence, not for being enabled: the walk from the parent must skip a disabled
    // canvas too, or its objects would show as part of the parent's tree.
    return o.TryGetComponent<Canvas>() != nullptr;
}

// An object without a RectTransform hands its parent's rectangle on to its children unchanged.
void LayoutTree(GameObject& object, const Rect& parent, float scale) {
    Rect rect = parent;
    if (auto* rt = object.TryGetComponent<RectTransform>()) {
        rect = rt->Layout.Compute(parent, scale);
        const glm::vec3 local = object.GetTransform().GetLocalPosition();
        // Added before the children are laid out, so they move along. The offset is in canvas
        // units: at scale 0.5 a local x of 40 moves the object 20 pixels.
        rect.X += local.x * scale;
        rect.Y += local.y * scale;
        rt->SetScreenRect(rect);
    }
    for (scene::Transform* child : object.GetTransform().GetChildren()) {
        GameObject& o = child->GetGameObject();
        // An inactive child keeps an outdated rectangle, which is why the hit and draw walks skip
        // it by the same test.
        if (o.IsActiveSelf() && !IsNestedCanvas(o)) LayoutTree(o, rect, scale);
    }
}

// Null when the object has no RectTransform. The pointer leads into the component, so it is valid
// only as long as that lives.
const Rect* TryGetRect(const GameObject& o) {
    const auto* rt = o.TryGetComponent<RectTransform>();
    return rt ? &rt->GetScreenRect() : nullptr;
}

bool IsRaycastTarget(const GameObject& o) {
    if (auto* image = o.TryGetComponent<Image>(); image && image->IsEnabled() && image->RaycastTarget)
        return true;
    if (auto* text = o.TryGetComponent<Text>(); text && text->IsEnabled() && text->RaycastTarget) return true;
    // A slider has no RaycastTarget switch: even one with Interactable off, used as a progress
    // bar, stops the pointer from reaching what lies behind it.
    if (auto* slider = o.TryGetComponent<Slider>(); slider && slider->IsEnabled()) return true;
    return false;
}

// The last-drawn raycast target under `point` in the subtree, or null.
GameObject* RaycastTree(GameObject& o, glm::vec2 point) {
    const auto& children = o.GetTransform().GetChildren();
    // Later siblings are drawn over earlier ones and children over their parent, so the search
    // runs in reverse and tries the object itself last. A child can therefore be hit where it
    // sticks out of its parent's rectangle.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        GameObject& child = (*it)->GetGameObject();
        if (!child.IsActiveSelf() || IsNestedCanvas(child)) continue;
        if (GameObject* hit = RaycastTree(child, point)) return hit;
    }
    const Rect* rect = TryGetRect(o);
    if (rect && rect->Contains(point) && IsRaycastTarget(o)) return &o;
    return nullptr;
}

// A Button counts even when it is not interactable, so it still absorbs the tap; a Slider counts
// only while interactable.
bool HandlesPointer(const GameObject& o) {
    for (std::size_t i = 0; i < o.GetComponentCount(); ++i) {
        const scene::Component& c = o.GetComponentAt(i);
        if (c.IsActiveAndEnabled() && c.HandlesPointerEvents()) return true;
    }
    return false;
}

glm::vec4 ToVec(const scene::Color& c) {
    return {c.R, c.G, c.B, c.A};
}

// About 1 / sqrt(2), which gives the diagonal directions length 1 like the straight ones, so the
// outline copies lie at equal distance from the glyph.
constexpr float Diagonal = 0.7071f;
constexpr glm::vec2 OutlineDirections[] = {{1, 0},
                                           {-1, 0},
                                           {0, 1},
                                           {0, -1},
                                           {Diagonal, Diagonal},
                                           {-Diagonal, Diagonal},
                                           {Diagonal, -Diagonal},
                                           {-Diagonal, -Diagonal}};

} // namespace

// The given size serves until BeginFrame or DrawOverlay supplies another.
UiSystem::UiSystem(app::Engine& engine, glm::ivec2 displaySize) : _engine(&engine), _display(displaySize) {}

void UiSystem::Remove(Canvas& canvas) {
    std::erase(_canvases, &canvas);
}

void UiSystem::SortCanvases() const {
    // Insertion sort: stable, and unlike std::stable_sort it never allocates (a handful of canvases).
    for (std::size_t i = 1; i < _canvases.size(); ++i) {
        Canvas* c = _canvases[i];
        std::size_t j = i;
        // The strict comparison keeps canvases of equal SortOrder in their existing order: 5, 0, 5
        // becomes 0, 5, 5 with the first 5 still ahead of the second, and so drawn below it.
        for (; j > 0 && _canvases[j - 1]->SortOrder > c->SortOrder; --j)
            _canvases[j] = _canvases[j - 1];
        _canvases[j] = c;
    }
}

// Picks up the display size before pointer events are matched against the layout. Without a GPU
// context the size already set stays.
void UiSystem::BeginFrame() {
    if (auto* render = _engine->TryGetSubsystem<render::components::RenderSystem>())
        if (render->HasGpu()) _display.SetSize(render->GetDisplaySize());
}

void UiSystem::Layout() {
    const glm::vec2 size{static_cast<float>(_display.GetWidth()), static_cast<float>(_display.GetHeight())};
    for (Canvas* canvas : _canvases) {
        // A nested canvas fills its parent's rectangle (laid out before it: parents are enabled first).
        Rect parent{0.0f, 0.0f, size.x, size.y};
        // A parent without a RectTransform leaves the canvas covering the whole display.
        if (const scene::Transform* up = canvas->GetTransform().TryGetParent())
            if (const Rect* r = TryGetRect(up->GetGameObject())) parent = *r;
        // The scale comes from the full display size even for a nested canvas, not from the parent
        // rectangle it fills.
        LayoutTree(canvas->GetGameObject(), parent, canvas->Scaler.GetScaleFactor(size));
    }
}

// Gives two answers: the returned object handles the pointer, while `hitOut` is the topmost
// raycast target under the point. Null with `hitOut` set means the UI blocks the tap; null with
// `hitOut` null means the UI was missed and the 3D world may be tried.
GameObject* UiSystem::FindUiTarget(glm::vec2 point, GameObject** hitOut) const {
    SortCanvases();
    if (hitOut) *hitOut = nullptr;
    for (auto it = _canvases.rbegin(); it != _canvases.rend(); ++it) {
        GameObject& root = (*it)->GetGameObject();
        auto* raycaster = root.TryGetComponent<GraphicRaycaster>();
        // A canvas without an enabled raycaster is passed over, so the search goes on with the
        // canvases below it.
        if (!raycaster || !raycaster->IsActiveAndEnabled()) continue;
        if ((*it)->GetEffectiveAlpha() <= 0.0f) continue; // what cannot be seen cannot be tapped
        GameObject* hit = RaycastTree(root, point);
        if (!hit) continue;
        if (hitOut) *hitOut = hit;
        // The nearest handler at or above the hit takes the event: a tap on a raycast-target label
        // inside a button goes to the button.
        for (scene::Transform* t = &hit->GetTransform(); t; t = t->TryGetParent()) {
            if (HandlesPointer(t->GetGameObject())) return &t->GetGameObject();
            // Tested after the root has had its chance to handle the event; the climb must not
            // leave this canvas's tree.
            if (&t->GetGameObject() == &root) break;
        }
        return nullptr; // something blocks the tap, nobody handles it
    }
    return nullptr;
}

void UiSystem::Send(GameObject& target, Kind kind, const scene::PointerEventData& data) {
    // A handler may add or remove components: deliver to the ones present now.
    _scratch.clear();
    for (std::size_t i = 0; i < target.GetComponentCount(); ++i)
        _scratch.push_back(&target.GetComponentAt(i));
    // Notices if a handler destroys the target halfway through the loop.
    const scene::Ref<GameObject> alive(&target);
    for (scene::Component* c : _scratch) {
        // The target is checked first, because once it is gone the component pointers in _scratch
        // must not be touched.
        if (!alive || c->IsDestroyPending() || !c->IsActiveAndEnabled()) continue;
        switch (kind) {
        case Kind::Down:
            c->OnPointerDown(data);
            break;
        case Kind::Up:
            c->OnPointerUp(data);
            break;
        case Kind::Click:
            c->OnPointerClick(data);
            break;
        }
    }
}

// Handles press, drag and release for one frame. Layout runs first so that hits match objects
// moved since the last draw.
void UiSystem::DispatchEvents() {
    Layout();
    auto* input = _engine->TryGetSubsystem<input::components::InputSystem>();
    if (!input) return;
    const input::PointerState& pointer = input->GetState().GetPointer();
    const glm::vec2 position = pointer.Position;
    const glm::vec2 displaySize{static_cast<float>(_display.GetWidth()),
                                static_cast<float>(_display.GetHeight())};
    // Runs only after the UI was missed. Gives null when there is no ray caster, render system or
    // main camera.
    auto worldHit = [&]() -> GameObject* {
        if (!_worldRaycaster) return nullptr;
        auto* render = _engine->TryGetSubsystem<render::components::RenderSystem>();
        render::components::Camera* camera = render ? render->TryGetMainCamera() : nullptr;
        if (!camera) return nullptr;
        return _worldRaycaster(camera->ScreenPointToRay(position, displaySize));
    };

    if (pointer.WentDown) {
        _pressPosition = position;
        _pressed = {};
        GameObject* hit = nullptr;
        GameObject* target = FindUiTarget(position, &hit);
        // Taken from the hit, not the handler: a press on a plain panel belongs to the UI although
        // nobody handles it, and must not reach the world behind.
        _pressedIsUi = hit != nullptr;
        if (!target && !hit) target = worldHit();
        if (target) {
            // Remembered before the handlers run; if one of them destroys the object, the
            // reference reads as null at release.
            _pressed = scene::Ref<GameObject>(target);
            Send(*target, Kind::Down, {position, position});
        }
    } else if (pointer.IsDown && position != _lastPosition && _pressedIsUi) {
        // A drag goes straight to the pressed slider and keeps following the pointer outside its
        // rectangle, where SetFromPointer holds the value at the nearer end.
        if (GameObject* pressed = _pressed.TryGet())
            if (auto* slider = pressed->TryGetComponent<Slider>(); slider && slider->IsActiveAndEnabled())
                slider->SetFromPointer(position.x);
    }

    // Not an else branch: a quick tap can go down and up within one frame and needs both parts.
    if (pointer.WentUp) {
        if (GameObject* pressed = _pressed.TryGet()) {
            const scene::PointerEventData data{position, _pressPosition};
            // Sent wherever the pointer is released, so a button does not stay pressed after the
            // pointer slides off it.
            Send(*pressed, Kind::Up, data);
            GameObject* now = nullptr;
            if (_pressedIsUi) {
                // A click needs the release to find the same handler as the press; sliding off a
                // button before letting go cancels it.
                now = FindUiTarget(position);
            } else {
                GameObject* hit = nullptr;
                FindUiTarget(position, &hit);
                // UI that covers the point at release cancels a click on a world object.
                if (!hit) now = worldHit();
            }
            // The Up handlers may have destroyed the object, so the reference is read again before
            // the click is sent.
            if (now == pressed && _pressed.TryGet() == pressed) Send(*pressed, Kind::Click, data);
        }
        _pressed = {};
    }
    // Lets the next frame tell a drag from a pointer held still.
    _lastPosition = position;
}

// Null, for an empty name or without a render system, means the image is drawn without a sprite.
const render::Sprite* UiSystem::TryGetSprite(const std::string& name) {
    if (name.empty()) return nullptr;
    auto* render = _engine->TryGetSubsystem<render::components::RenderSystem>();
    return render ? render->TryGetSprite(name) : nullptr;
}

namespace {

// A pressed button's rectangle shrinks about its centre.
Rect PressedRect(const Rect& r, const Button& button) {
    // At PressedScale 0.96 a 200 x 100 button is drawn 192 x 96, moved in by 4 and 2 pixels. Hit
    // tests keep using the full rectangle, so its edges do not slip from under the pointer.
    const glm::vec2 s = r.GetSize() * button.PressedScale;
    return {r.GetCenter().x - s.x * 0.5f, r.GetCenter().y - s.y * 0.5f, s.x, s.y};
}

// `button` is the object's own (null when it has none); a pressed one tints the image, one that
// cannot be used greys it.
void DrawImage(render::QuadList& quads, const Image& image, const Rect& r, const Button* button, bool pressed,
               const render::Sprite* sprite, float scale, glm::vec4 fade) {
    glm::vec4 color = ToVec(image.Color);
    // `pressed` is true only with a button present, so the pointer needs no test here. The tint
    // leaves alpha alone.
    if (pressed) color = glm::vec4(glm::vec3(color) * button->PressedTint, color.a);
    if (button && !button->Interactable) color *= glm::vec4(0.7f, 0.7f, 0.7f, 0.6f);
    color *= fade;
    // Type values other than 1 and 2 are drawn as simple images.
    const auto type = image.Type == 1   ? render::ImageType::Sliced
                      : image.Type == 2 ? render::ImageType::Filled
                                        : render::ImageType::Simple;
    quads.AddImage(sprite, r.GetMin(), r.GetMax(), color, type, scale, image.FillAmount,
                   image.FillMethod == 1 ? render::FillMethod::Vertical : render::FillMethod::Horizontal,
                   image.FillOrigin == 1);
}

// The track, the filled part up to the value, and the handle when it shows one.
void DrawSlider(render::QuadList& quads, const Slider& slider, const Rect& r, const render::Sprite* rounded,
                const render::Sprite* disc, float scale, glm::vec4 fade) {
    // Slicing needs a sprite to slice, so without one the bars are plain rectangles.
    const auto type = rounded ? render::ImageType::Sliced : render::ImageType::Simple;
    // Thin bars get a smaller corner scale: at scale 1 a height of 16 gives 0.25 instead of 0.5.
    const float border = std::min(0.5f * scale, r.Height / 64.0f);
    quads.AddImage(rounded, r.GetMin(), r.GetMax(), ToVec(slider.TrackColor) * fade, type, border);
    const float t = slider.GetNormalizedValue();
    if (t > 0.0f)
        quads.AddImage(rounded, r.GetMin(), {r.X + r.Width * t, r.Y + r.Height},
                       ToVec(slider.FillColor) * fade, type, border);
    if (slider.ShowHandle) {
        // A bar 40 pixels high gets a handle 64 across, which overhangs by 12 above and below, and
        // by 32 past the end of the bar at either limit.
        const float d = r.Height * 1.6f;
        const glm::vec2 c{r.X + r.Width * t, r.Y + r.Height * 0.5f};
        quads.AddImage(disc, c - d * 0.5f, c + d * 0.5f, ToVec(slider.HandleColor) * fade,
                       render::ImageType::Simple);
    }
}

// The label's shadow and outline under it, then its glyphs.
void DrawText(render::QuadList& quads, render::Font& font, const Text& text, const Rect& r, float scale,
              glm::vec4 fade) {
    const float px = text.FontSize * scale;
    const auto align = text.Alignment == 0   ? render::TextAlign::Left
                       : text.Alignment == 2 ? render::TextAlign::Right
                                             : render::TextAlign::Center;
    const auto vertical = text.VerticalAlignment == 0   ? render::TextVerticalAlign::Top
                          : text.VerticalAlignment == 2 ? render::TextVerticalAlign::Bottom
                                                        : render::TextVerticalAlign::Middle;
    const glm::vec4 color = ToVec(text.Color) * fade;
    if (text.Shadow) {
        // Right and down, as y grows upwards: 2 pixels each way for a 40-pixel font.
        const glm::vec2 offset = glm::vec2(0.05f, -0.05f) * px;
        quads.AddText(font, text.Value, px, r.GetMin() + offset, r.GetMax() + offset,
                      {0.0f, 0.0f, 0.0f, 0.28f * color.a}, align, vertical);
    }
    if (text.Outline && text.OutlineWidth > 0.0f) {
        // Eight offset copies make a ring even at glyph corners; the glyph's own copy goes on top.
        const float w = text.OutlineWidth * px;
        // Where the copies overlap their alphas add up: a fading label would keep a dark ring
        // while its glyphs pale. Each copy gets the alpha that four overlapping copies (the usual
        // count on the ring) take to reach the label's own.
        const float each = 1.0f - std::pow(1.0f - std::clamp(color.a, 0.0f, 1.0f), 0.25f);
        // For a label alpha of 0.5, `each` is 1 - 0.5^0.25, about 0.16, and four overlapping
        // copies build up to 0.5 again. OutlineColor's own alpha still multiplies this.
        const glm::vec4 ring = ToVec(text.OutlineColor) * glm::vec4(1, 1, 1, each);
        for (const glm::vec2 d : OutlineDirections) {
            const glm::vec2 offset = d * w;
            quads.AddText(font, text.Value, px, r.GetMin() + offset, r.GetMax() + offset, ring, align,
                          vertical);
        }
    }
    quads.AddText(font, text.Value, px, r.GetMin(), r.GetMax(), color, align, vertical);
}

} // namespace

// What stays the same for one canvas's whole walk. It refers to the caller's quad list, so it must
// not outlive the DrawOverlay call; Font may be null, and labels are then skipped.
struct UiSystem::CanvasPass {
    render::QuadList& Quads;
    render::Font* Font;
    float Scale;
    glm::vec4 Fade;
};

// Draws an object's image, then slider, then text, so a label lies over its own background;
// children follow on top. An object without a RectTransform draws nothing itself, but its children
// are still visited.
void UiSystem::DrawTree(GameObject& o, const CanvasPass& pass) {
    if (const Rect* rect = TryGetRect(o)) {
        const auto* button = o.TryGetComponent<Button>();
        const bool pressed = button && button->IsActiveAndEnabled() && button->IsPressed();
        // Shrinks what this object draws itself; children keep their own rectangles, so a label on
        // a child object stays full size.
        const Rect r = pressed ? PressedRect(*rect, *button) : *rect;
        if (auto* image = o.TryGetComponent<Image>(); image && image->IsEnabled())
            DrawImage(pass.Quads, *image, r, button, pressed, TryGetSprite(image->Sprite), pass.Scale,
                      pass.Fade);
        if (auto* slider = o.TryGetComponent<Slider>(); slider && slider->IsEnabled())
            DrawSlider(pass.Quads, *slider, r, TryGetSprite("rounded"),
                       slider->ShowHandle ? TryGetSprite("disc") : nullptr, pass.Scale, pass.Fade);
        if (auto* text = o.TryGetComponent<Text>();
            text && text->IsEnabled() && pass.Font && !text->Value.empty())
            DrawText(pass.Quads, *pass.Font, *text, r, pass.Scale, pass.Fade);
    }
    for (scene::Transform* child : o.GetTransform().GetChildren()) {
        GameObject& c = child->GetGameObject();
        if (c.IsActiveSelf() && !IsNestedCanvas(c)) DrawTree(c, pass);
    }
}

void UiSystem::DrawOverlay(render::QuadList& quads, render::Font* font, glm::ivec2 displaySize) {
    _display.SetSize(displaySize);
    // Laid out again because the display size or the objects may have changed since
    // DispatchEvents.
    Layout();
    SortCanvases();
    const glm::vec2 size{static_cast<float>(displaySize.x), static_cast<float>(displaySize.y)};
    for (Canvas* canvas : _canvases) {
        const float alpha = canvas->GetEffectiveAlpha();
        // FindUiTarget skips canvases by the same test, so drawing and tapping agree on which are
        // present.
        if (alpha <= 0.0f) continue;
        // White leaves colours as they are, so the fade changes opacity alone.
        const CanvasPass pass{quads, font, canvas->Scaler.GetScaleFactor(size), {1.0f, 1.0f, 1.0f, alpha}};
        DrawTree(canvas->GetGameObject(), pass);
    }
}

} // namespace platform::ui::components
