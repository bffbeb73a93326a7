#pragma once
// The forward renderer. Each frame the game submits what it wants drawn (meshes with a world matrix
// and a colour, sprites, particles, 3D text, the UI overlay); EndFrame sorts the meshes by
// material and mesh and draws each run with one instanced call, then the textured quads in
// texture batches. Everything renders into an off-screen multisampled target of the display's
// size, which is resolved, captured to PNG on request and scaled into the window. After the
// first frames the lists keep their capacity, so a frame allocates nothing.

#include "platform/render/CameraView.h"
#include "platform/render/MeshData.h"
#include "platform/render/ParticleSimulation.h"
#include "platform/render/QuadList.h"
#include "platform/render/Sprite.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::render {

struct RendererSettings {
    int Msaa = 4;                                   ///< samples; 0 or 1 turns multisampling off
    glm::vec4 SkyTop{0.36f, 0.62f, 0.98f, 1.0f};    ///< background gradient, top of the screen
    glm::vec4 SkyBottom{0.93f, 0.80f, 0.98f, 1.0f}; ///< background gradient, bottom
    glm::vec3 LightDirection{-0.45f, -1.0f, 0.75f}; ///< direction the sun shines in
    glm::vec3 LightColor{1.0f, 0.97f, 0.92f};
    glm::vec3 AmbientSky{0.5f, 0.55f, 0.65f};     ///< ambient from above
    glm::vec3 AmbientGround{0.35f, 0.32f, 0.36f}; ///< ambient from below
    glm::vec3 FogColor{0.93f, 0.80f, 0.98f};      ///< what far surfaces fade into
    float FogStart = 45.0f;                       ///< world units from the camera
    float FogEnd = 140.0f;
};

/// A soft dark disc lying flat on the ground (a blob shadow).
struct BlobShadowInstance {
    glm::vec3 Center{0.0f}; ///< on the ground
    float Radius = 0.5f;    ///< world units
    float Opacity = 0.35f;  ///< darkness at the centre, 0..1
    float Softness = 0.6f;  ///< outer part of the radius that fades, 0..1
};

/// Material pipelines: lit (the sun and sky light flat colours) or unlit (the colour as is).
enum class Shading : std::uint8_t { Lit, Unlit };

struct FrameStats {
    int DrawCalls = 0;
    int MeshInstances = 0;
    int Quads = 0;
};

class Renderer {
public:
    /// Needs a current OpenGL 3.3 core context; null and `error` if the GPU side cannot be built.
    static std::unique_ptr<Renderer> Create(const RendererSettings& settings, std::string& error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Starts a frame of `size` pixels (the display) and forgets last frame's submissions.
    void BeginFrame(glm::ivec2 size);
    void SetCamera(const CameraView& camera) { _camera = camera; }
    const CameraView& GetCamera() const { return _camera; }

    /// One mesh instance; `color` is the material colour (alpha ignored for lit meshes).
    void DrawMesh(MeshKind mesh, const glm::mat4& world, glm::vec4 color, Shading shading = Shading::Lit);
    /// A blob shadow; every shadow of the frame is drawn in one instanced call, over the opaque
    /// meshes (depth-tested, so what stands on it hides it) and under sprites and particles.
    void DrawBlobShadow(const BlobShadowInstance& shadow) { _shadows.push_back(shadow); }
    /// A sprite as a quad in the object's x-y plane, Sprite::Size / PixelsPerUnit units across,
    /// centred on its origin; seen from both sides.
    void DrawSprite(const Sprite& sprite, const glm::mat4& world, glm::vec4 color);
    /// The live particles of a simulation as camera-facing quads of `sprite` (null: soft disc).
    void DrawParticles(const ParticleSimulation& particles, const Sprite* sprite = nullptr);
    /// 3D text, one line `characterSize` world units tall, placed by `world`.
    void DrawText3D(Font& font, std::string_view text, float characterSize, const glm::mat4& world,
                    glm::vec4 color, TextAlign align = TextAlign::Center);
    /// The UI overlay in display pixels (origin bottom-left); drawn last, over everything.
    QuadList& GetOverlay() { return _overlay; }

    /// Draws everything submitted into the off-screen target.
    void EndFrame();
    /// Copies the last frame into the current default framebuffer of `windowPixels`, scaled to fit.
    void Present(glm::ivec2 windowPixels);

    /// Writes the last frame to a PNG file; false and `error` naming the file on failure.
    bool Capture(const std::string& path, std::string& error);
    /// The last frame's pixels, RGBA rows from the bottom up (what tests read).
    void ReadPixels(std::vector<std::uint8_t>& rgba);
    glm::ivec2 GetSize() const { return _size; }

    const FrameStats& GetStats() const { return _stats; }
    BuiltinSprites& GetBuiltinSprites() { return _builtins; }
    RendererSettings& GetSettings() { return _settings; }

private:
    Renderer() = default;
    bool Init(const RendererSettings& settings, std::string& error);
    void EnsureTargets(glm::ivec2 size);
    void DrawQuads(const QuadList& list, const glm::mat4& viewProjection, bool depthTest);
    void DrawShadows(const glm::mat4& viewProjection);

    struct GpuMesh {
        unsigned Vao = 0, Vbo = 0, Ibo = 0;
        int IndexCount = 0;
    };
    struct InstanceData {
        glm::mat4 World;
        glm::vec4 Color;
    };
    struct Submitted {
        std::uint32_t Key; // shading << 8 | mesh: sorting by it groups material then mesh
        std::uint32_t Order;
        InstanceData Data;
    };

    RendererSettings _settings;
    BuiltinSprites _builtins;
    std::unique_ptr<Texture> _white;
    CameraView _camera;
    glm::ivec2 _size{0, 0};
    FrameStats _stats;

    std::array<GpuMesh, static_cast<std::size_t>(MeshKind::Count)> _meshes{};
    std::vector<Submitted> _submitted;
    std::vector<InstanceData> _instances;
    std::vector<BlobShadowInstance> _shadows;
    QuadList _world;
    QuadList _overlay;

    unsigned _litProgram = 0, _quadProgram = 0, _skyProgram = 0, _shadowProgram = 0;
    unsigned _shadowVao = 0, _shadowVbo = 0;
    std::size_t _shadowCapacity = 0;
    unsigned _instanceVbo = 0;
    std::size_t _instanceCapacity = 0;
    unsigned _quadVao = 0, _quadVbo = 0, _quadIbo = 0;
    std::size_t _quadCapacity = 0;
    unsigned _emptyVao = 0;

    int _samples = 0;
    unsigned _msFbo = 0, _msColor = 0, _msDepth = 0;
    unsigned _resolveFbo = 0, _resolveColor = 0, _resolveDepth = 0;
    glm::ivec2 _targetSize{0, 0};
};

} // namespace platform::render
