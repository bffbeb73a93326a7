#pragma once
// The engine's rendering subsystem. Renderer components register themselves while enabled;
// each rendered frame this system draws them through the main camera, then the UI overlay,
// into the renderer's target, takes the screenshots asked for and shows the frame in the window.
// It also exists in headless runs, where it draws nothing unless a screenshot is due (then in
// an off-screen context), but still advances particle effects so their lifetimes hold.

#include "platform/app/ISubsystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::app {
class Engine;
}

namespace platform::render::components {

class BlobShadow;
class Camera;
class MeshRenderer;
class SpriteRenderer;
class TextMesh;
class Theme;
class ParticleSystem;
class VirtualCamera;

struct ScreenshotRequest {
    std::int64_t Frame = 0; ///< 0 is the first frame
    std::string Path;
};

/// Parses "FRAME:FILE" of --screenshot; false and `error` otherwise.
bool ParseScreenshotRequest(std::string_view text, ScreenshotRequest& request, std::string& error);

struct RenderSystemSettings {
    bool Windowed = false; ///< a visible window; otherwise off-screen, only for screenshots
    glm::ivec2 DisplaySize{1080, 1920};
    std::string Title = "BX";
    std::vector<ScreenshotRequest> Screenshots;
    RendererSettings Renderer;
};

/// Draws on top of the 3D scene each frame (the UI system).
class IOverlayDrawer {
public:
    virtual ~IOverlayDrawer() = default;
    virtual void DrawOverlay(QuadList& overlay, Font* defaultFont, glm::ivec2 displaySize) = 0;
};

class RenderSystem final : public app::ISubsystem {
public:
    RenderSystem(app::Engine& engine, RenderSystemSettings settings);
    ~RenderSystem() override;

    /// Opens the window or the off-screen context (only if a screenshot is wanted); false and
    /// `error` when there is no display or no OpenGL 3.3.
    bool Open(std::string& error);
    bool HasGpu() const { return _renderer != nullptr; }
    Window* TryGetWindow() const { return _window.get(); }
    Renderer* TryGetRenderer() const { return _renderer.get(); }
    glm::ivec2 GetDisplaySize() const { return _displaySize; }

    /// The enabled camera tagged "MainCamera", else the enabled one of highest Depth, or null.
    Camera* TryGetMainCamera() const;
    /// Captures the frame being made (the screenshot hot key); written when it has been drawn.
    void RequestCapture(std::string path);
    /// Files written so far (tests and the log read it).
    const std::vector<std::string>& GetWrittenScreenshots() const { return _written; }

    /// A sprite by built-in name or PNG path under the assets folder; null (reported once) when it
    /// cannot be read or there is no GPU side.
    const Sprite* TryGetSprite(const std::string& nameOrPath);
    Font* TryGetDefaultFont();
    void SetOverlayDrawer(IOverlayDrawer* drawer) { _overlay = drawer; }

    /// Draws from now on in `theme` (owned by the asset database): its sky, sun and fog, and its
    /// colours on every enabled renderer whose material names a role. Null goes back to the
    /// settings the system was made with; headless the theme is kept all the same.
    void SetTheme(const Theme* theme);
    /// The theme drawn now, or null.
    const Theme* TryGetTheme() const { return _theme; }

    void Add(Camera& c) { _cameras.push_back(&c); }
    void Remove(Camera& c) { Erase(_cameras, &c); }
    void Add(MeshRenderer& r) { _meshes.push_back(&r); }
    void Remove(MeshRenderer& r) { Erase(_meshes, &r); }
    void Add(BlobShadow& s) { _shadows.push_back(&s); }
    void Remove(BlobShadow& s) { Erase(_shadows, &s); }
    std::size_t GetBlobShadowCount() const { return _shadows.size(); }
    void Add(SpriteRenderer& r) { _sprites.push_back(&r); }
    void Remove(SpriteRenderer& r) { Erase(_sprites, &r); }
    void Add(TextMesh& t) { _texts.push_back(&t); }
    void Remove(TextMesh& t) { Erase(_texts, &t); }
    void Add(ParticleSystem& p) { _particles.push_back(&p); }
    void Remove(ParticleSystem& p) { Erase(_particles, &p); }
    /// Returns the registration order (the newest enabled virtual camera wins a tie).
    std::uint64_t Add(VirtualCamera& v) {
        _virtualCameras.push_back(&v);
        return ++_virtualCameraOrder;
    }
    void Remove(VirtualCamera& v) { Erase(_virtualCameras, &v); }
    /// The virtual camera the main camera follows now, or null.
    VirtualCamera* TryGetLiveVirtualCamera() const;
    std::size_t GetMeshRendererCount() const { return _meshes.size(); }

    /// The view drawn this frame: the main camera's (moved by its CameraShake), else a default.
    CameraView GetDrawnView() const;
    /// Draws the current scene into the renderer's target (needs the GPU side).
    void DrawFrame();

    void BeginFrame() override;
    void LateFrame(float deltaTime) override;
    void Render() override;
    void EndFrame() override;

private:
    template <class T>
    static void Erase(std::vector<T*>& list, T* item) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i] == item) {
                list[i] = list.back();
                list.pop_back();
                return;
            }
        }
    }
    bool TakeCaptures(std::int64_t frame);
    void PlaceMainCamera(float deltaTime);

    app::Engine* _engine;
    RenderSystemSettings _settings;
    std::unique_ptr<Window> _window;
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<Font> _font;
    bool _fontFailed = false;
    glm::ivec2 _displaySize;
    int _vsync = -1;
    IOverlayDrawer* _overlay = nullptr;
    const Theme* _theme = nullptr;
    std::vector<Camera*> _cameras;
    std::vector<MeshRenderer*> _meshes;
    std::vector<BlobShadow*> _shadows;
    std::vector<SpriteRenderer*> _sprites;
    std::vector<TextMesh*> _texts;
    std::vector<ParticleSystem*> _particles;
    std::vector<VirtualCamera*> _virtualCameras;
    std::uint64_t _virtualCameraOrder = 0;
    VirtualCamera* _lastLive = nullptr;
    std::vector<std::string> _pendingCaptures;
    std::vector<std::string> _written;
    struct LoadedSprite {
        std::unique_ptr<Texture> Picture;
        Sprite Value;
        bool Failed = false;
    };
    std::unordered_map<std::string, LoadedSprite> _spriteCache;
};

} // namespace platform::render::components
