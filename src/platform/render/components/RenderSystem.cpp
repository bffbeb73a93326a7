/*
 * Turns the enabled render components into a picture each frame. Components add themselves to
 * plain pointer lists that this system does not own, so they must remove themselves before they
 * go. LateFrame places the main camera and advances shake and particles, then DrawFrame reads the
 * lists, and captures are taken from the finished picture, in Render or, for headless runs, in
 * EndFrame. Window and renderer may both be absent, so whatever touches the GPU checks _renderer
 * first, while cameras, themes and particles work without it.
 */
#include "platform/render/components/RenderSystem.h"

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/components/BlobShadow.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/CameraShake.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/components/ParticleSystem.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/render/components/TextMesh.h"
#include "platform/render/components/Theme.h"
#include "platform/render/components/VirtualCamera.h"
#include "platform/scene/AssetPath.h"
#include "platform/scene/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <charconv>
#include <cmath>

namespace platform::render::components {

// Splits at the first colon, so the file name may hold more of them: "30:a:b.png" is frame 30 and
// file "a:b.png". `request` is written only on success.
bool ParseScreenshotRequest(std::string_view text, ScreenshotRequest& request, std::string& error) {
    const std::size_t colon = text.find(':');
    long long frame = -1;
    bool ok = colon != std::string_view::npos && colon > 0 && colon + 1 < text.size();
    if (ok) {
        auto [p, ec] = std::from_chars(text.data(), text.data() + colon, frame);
        // The number must reach right up to the colon: "3x:a.png" parses a 3 but stops early and
        // is refused, as is a negative frame.
        ok = ec == std::errc() && p == text.data() + colon && frame >= 0;
    }
    if (!ok) {
        error = "--screenshot: expected FRAME:FILE (frame 0 is the first), e.g. 30:shot.png, got '";
        error.append(text);
        error += '\'';
        return false;
    }
    request.Frame = frame;
    request.Path = std::string(text.substr(colon + 1));
    return true;
}

// _displaySize reads the moved-in _settings, not the parameter, which relies on _settings being
// declared first in the class.
RenderSystem::RenderSystem(app::Engine& engine, RenderSystemSettings settings)
    : _engine(&engine), _settings(std::move(settings)), _displaySize(_settings.DisplaySize) {}

RenderSystem::~RenderSystem() {
    // GPU copies go while the context is still current.
    if (_renderer) {
        if (_font) _font->GetAtlas().ReleaseGpu();
        for (auto& [path, sprite] : _spriteCache)
            if (sprite.Picture) sprite.Picture->ReleaseGpu();
    }
    // The renderer goes before the window that holds its context. Fonts and sprites are destroyed
    // later, with the members, which is why their GPU side had to be released above.
    _renderer.reset();
    _window.reset();
}

bool RenderSystem::Open(std::string& error) {
    // Success without a window or renderer: HasGpu stays false and the drawing calls do nothing.
    if (!_settings.Windowed && _settings.Screenshots.empty()) return true; // nothing to draw
    WindowSettings window;
    window.Title = _settings.Title;
    window.DisplaySize = _settings.DisplaySize;
    window.Hidden = !_settings.Windowed;
    _window = Window::Create(window, error);
    if (!_window) return false;
    _renderer = Renderer::Create(_settings.Renderer, error);
    if (!_renderer) {
        // Leaves no window without a renderer behind after a failure.
        _window.reset();
        return false;
    }
    _displaySize = _window->GetDisplaySize();
    // A theme set before Open could only be remembered; its settings reach the renderer here.
    if (_theme) _theme->ApplyTo(_renderer->GetSettings());
    return true;
}

void RenderSystem::SetTheme(const Theme* theme) {
    _theme = theme;
    if (_renderer) {
        RendererSettings& settings = _renderer->GetSettings();
        const int msaa = settings.Msaa;
        // Starts again from the settings the system was made with, so nothing of the previous
        // theme lingers. The sample count is carried over from the live renderer instead of being
        // reset with the rest.
        settings = _settings.Renderer;
        settings.Msaa = msaa;
        if (theme) theme->ApplyTo(settings);
    }
    // Without a theme there are no colours to hand out, so components keep the ones they have.
    if (!theme) return;
    for (MeshRenderer* m : _meshes)
        m->ApplyTheme(theme);
    for (ParticleSystem* p : _particles)
        p->ApplyTheme(theme);
}

// A tagged camera beats an untagged one whatever their depths: tagged at Depth 0 wins over
// untagged at Depth 5, in either list order. Depth decides only between cameras of the same
// standing, and on equal depth the one met first stays.
Camera* RenderSystem::TryGetMainCamera() const {
    Camera* best = nullptr;
    for (Camera* c : _cameras) {
        if (c->GetGameObject().CompareTag("MainCamera")) {
            if (!best || !best->GetGameObject().CompareTag("MainCamera") || c->Depth > best->Depth) best = c;
        } else if (!best || (!best->GetGameObject().CompareTag("MainCamera") && c->Depth > best->Depth)) {
            best = c;
        }
    }
    return best;
}

void RenderSystem::RequestCapture(std::string path) {
    // Only queued here; TakeCaptures writes it after the next drawn frame.
    _pendingCaptures.push_back(std::move(path));
}

// Built-in names win over files of the same name. The returned pointer stays good while other
// sprites load, because unordered_map does not move its elements when it grows.
const Sprite* RenderSystem::TryGetSprite(const std::string& nameOrPath) {
    if (!_renderer) return nullptr;
    if (const Sprite* builtin = _renderer->GetBuiltinSprites().TryGet(nameOrPath)) return builtin;
    auto it = _spriteCache.find(nameOrPath);
    if (it == _spriteCache.end()) {
        LoadedSprite loaded;
        std::string error;
        const std::filesystem::path& root = _engine->GetSettings().AssetsRoot;
        error = scene::CheckAssetPath(root, nameOrPath);
        // The file is opened only once the path check has passed; either failure leaves Picture
        // null and its reason in `error`.
        if (error.empty()) loaded.Picture = Texture::Load((root / nameOrPath).string(), error);
        if (!loaded.Picture) {
            log::Log::Error("sprite \"{}\": {}", nameOrPath, error);
            loaded.Failed = true;
        } else {
            // Points at the texture object itself, whose address survives moving the record into
            // the cache.
            loaded.Value.Tex = loaded.Picture.get();
            loaded.Value.Size = {static_cast<float>(loaded.Picture->GetWidth()),
                                 static_cast<float>(loaded.Picture->GetHeight())};
        }
        // Failures are cached too, so a missing file is neither read nor logged again each frame.
        it = _spriteCache.emplace(nameOrPath, std::move(loaded)).first;
    }
    return it->second.Failed ? nullptr : &it->second.Value;
}

Font* RenderSystem::TryGetDefaultFont() {
    // One attempt only: after a failure this returns null without touching the disk again.
    if (!_font && !_fontFailed) {
        std::string error;
        _font = Font::Load(Font::DefaultPath, 64, error);
        if (!_font) {
            log::Log::Error(error);
            _fontFailed = true;
        }
    }
    return _font.get();
}

void RenderSystem::BeginFrame() {
    if (_window) _displaySize = _window->GetDisplaySize();
    const int vsync = _engine->GetClock().GetVSyncCount();
    // _vsync starts at -1, so the first windowed frame passes on a count of 0 or more; after that
    // only changes reach the window.
    if (_window && _settings.Windowed && vsync != _vsync) {
        _window->SetVSync(vsync > 0);
        _vsync = vsync;
    }
}

// Highest Priority wins, then the latest enabled. The enable order is compared because list order
// says nothing: Erase fills a gap with the last entry.
VirtualCamera* RenderSystem::TryGetLiveVirtualCamera() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : _virtualCameras) {
        if (!best || v->Priority > best->Priority ||
            (v->Priority == best->Priority && v->GetEnableOrder() > best->GetEnableOrder()))
            best = v;
    }
    return best;
}

void RenderSystem::PlaceMainCamera(float deltaTime) {
    VirtualCamera* live = TryGetLiveVirtualCamera();
    Camera* camera = live ? TryGetMainCamera() : nullptr;
    if (!camera) {
        // With no live virtual camera this stores null, so the next one to go live counts as a
        // cut.
        _lastLive = live;
        return;
    }
    scene::Transform& t = camera->GetTransform();
    const scene::Transform& own = live->GetTransform();
    glm::vec3 position = own.GetPosition();
    if (const scene::Transform* follow = live->Follow.TryGet())
        position = follow->GetPosition() + live->FollowOffset;
    glm::quat rotation = own.GetRotation();
    if (const scene::Transform* target = live->LookAt.TryGet()) {
        const glm::vec3 to = target->GetPosition() - position;
        // A target at the camera's own position gives no direction to normalize; the virtual
        // camera's own rotation is kept then.
        if (glm::dot(to, to) > 1e-8f) rotation = glm::quatLookAtLH(glm::normalize(to), glm::vec3(0, 1, 0));
    }
    // A newly live camera is taken at once; damping smooths only the following.
    const bool cut = live != _lastLive;
    _lastLive = live;
    if (!cut && live->Damping > 0.0f && deltaTime > 0.0f) {
        // Exponential easing, so the result for a still target does not depend on the frame rate.
        // After Damping seconds about 5% of the gap is left (e^-3); with Damping 1 and a frame of
        // 1/60 s, k is about 0.049.
        const float k = 1.0f - std::exp(-deltaTime * 3.0f / live->Damping);
        // The main camera's transform is itself the memory of the last smoothed place, so anything
        // else that moves it shifts where the easing continues from.
        position = glm::mix(t.GetPosition(), position, k);
        rotation = glm::slerp(t.GetRotation(), rotation, k);
    }
    t.SetPosition(position);
    t.SetRotation(rotation);
    // Zero or less leaves the camera's own field of view; a positive one is set at once, without
    // damping.
    if (live->FieldOfView > 0.0f) camera->FieldOfView = live->FieldOfView;
}

// The shake's clock moves only here. GetDrawnView just reads it, so asking for the view several
// times in a frame gives the same shake.
void RenderSystem::LateFrame(float deltaTime) {
    PlaceMainCamera(deltaTime);
    if (Camera* camera = TryGetMainCamera())
        if (auto* shake = camera->GetGameObject().TryGetComponent<CameraShake>(); shake && shake->IsEnabled())
            shake->Advance(deltaTime);
    for (std::size_t i = 0; i < _particles.size(); ++i)
        _particles[i]->Simulate(deltaTime);
}

CameraView RenderSystem::GetDrawnView() const {
    Camera* camera = TryGetMainCamera();
    // With no enabled camera the origin is viewed from above and behind.
    if (!camera) return CameraView::LookAt({0, 10, -10}, {0, 0, 0});
    const CameraView view = camera->GetView();
    const auto* shake = camera->GetGameObject().TryGetComponent<CameraShake>();
    return shake && shake->IsActiveAndEnabled() ? shake->Apply(view) : view;
}

void RenderSystem::DrawFrame() {
    if (!_renderer) return;
    Renderer& r = *_renderer;
    r.BeginFrame(_displaySize);
    r.SetCamera(GetDrawnView());
    // Taken back from the renderer so that camera-facing text turns to the very view being drawn,
    // shake included.
    const CameraView& view = r.GetCamera();

    for (const MeshRenderer* m : _meshes) {
        r.DrawMesh(m->GetMeshKind(), m->GetDrawMatrix(), m->GetDrawColor(),
                   m->SharedMaterial.Unlit ? Shading::Unlit : Shading::Lit);
    }
    for (const BlobShadow* s : _shadows)
        if (const auto shadow = s->GetInstance()) r.DrawBlobShadow(*shadow);
    for (const SpriteRenderer* s : _sprites) {
        const Sprite* sprite = TryGetSprite(s->Sprite);
        if (!sprite) continue;
        // A copy, because the cached sprite is shared by all renderers naming it and each has its
        // own PixelsPerUnit.
        Sprite scaled = *sprite;
        scaled.PixelsPerUnit = s->PixelsPerUnit;
        r.DrawSprite(scaled, s->GetTransform().GetLocalToWorldMatrix(),
                     {s->Color.R, s->Color.G, s->Color.B, s->Color.A});
    }
    // Without text in the scene this step does not ask for the font; if it cannot be loaded, the
    // texts are skipped.
    if (Font* font = _texts.empty() ? nullptr : TryGetDefaultFont()) {
        for (const TextMesh* t : _texts) {
            glm::mat4 world = t->GetTransform().GetLocalToWorldMatrix();
            if (t->FaceCamera) {
                const glm::vec3 scale = t->GetTransform().GetLossyScale();
                // Built anew from position, camera rotation and scale, so the object's own
                // rotation drops out and the text stays parallel to the picture.
                world = glm::translate(glm::mat4(1.0f), t->GetTransform().GetPosition()) *
                        glm::mat4_cast(view.Rotation) * glm::scale(glm::mat4(1.0f), scale);
            }
            const TextAlign align = t->Alignment == 0   ? TextAlign::Left
                                    : t->Alignment == 2 ? TextAlign::Right
                                                        : TextAlign::Center;
            r.DrawText3D(*font, t->Text, t->CharacterSize, world,
                         {t->Color.R, t->Color.G, t->Color.B, t->Color.A}, align);
        }
    }
    for (const ParticleSystem* p : _particles) {
        // A particle system has no simulation until its Awake or first Play.
        if (const ParticleSimulation* simulation = p->TryGetSimulation())
            r.DrawParticles(*simulation, TryGetSprite(p->Sprite));
    }
    if (_overlay) _overlay->DrawOverlay(r.GetOverlay(), TryGetDefaultFont(), _displaySize);
    r.EndFrame();
}

// Needs a finished DrawFrame, as it saves what the renderer holds. True means that captures were
// due and tried, not that each file was written; failures are logged and only successes enter
// _written.
bool RenderSystem::TakeCaptures(std::int64_t frame) {
    bool any = !_pendingCaptures.empty();
    for (const ScreenshotRequest& s : _settings.Screenshots)
        any = any || s.Frame == frame;
    if (!any || !_renderer) return false;
    auto write = [&](const std::string& path) {
        std::string error;
        if (_renderer->Capture(path, error)) {
            _written.push_back(path);
            log::Log::Info("screenshot written to {}", path);
        } else {
            log::Log::Error(error);
        }
    };
    for (const ScreenshotRequest& s : _settings.Screenshots)
        if (s.Frame == frame) write(s.Path);
    for (const std::string& path : _pendingCaptures)
        write(path);
    // Cleared whether or not the writing worked, so a bad path is not tried again every frame.
    _pendingCaptures.clear();
    return true;
}

void RenderSystem::Render() {
    if (!_renderer) return;
    DrawFrame();
    // Scheduled and requested pictures are taken before the frame is presented and the buffers
    // swap.
    TakeCaptures(_engine->GetClock().GetFrameCount());
    if (_window && _settings.Windowed) {
        _renderer->Present(_window->GetDrawableSize());
        _window->SwapBuffers();
    }
}

void RenderSystem::EndFrame() {
    // Engines that are not headless have their captures taken in Render.
    if (!_engine->IsHeadless()) return;
    // Headless: draw only the frames someone wants a picture of.
    const std::int64_t frame = _engine->GetClock().GetFrameCount();
    bool due = !_pendingCaptures.empty();
    for (const ScreenshotRequest& s : _settings.Screenshots)
        due = due || s.Frame == frame;
    if (!due) return;
    if (!_renderer) {
        if (!_pendingCaptures.empty())
            log::Log::Error("cannot take a screenshot: no display for an off-screen context");
        // Dropped so that the error is logged once per request and not on each following frame.
        _pendingCaptures.clear();
        return;
    }
    DrawFrame();
    TakeCaptures(frame);
}

} // namespace platform::render::components
