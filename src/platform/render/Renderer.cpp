/*
 * Collects a frame's meshes, shadows, sprites, particles, text and UI as plain data, then draws
 * them with OpenGL in one go. BeginFrame empties the lists, the public draw methods append to
 * them, and EndFrame turns them into draw calls on an offscreen target. The passes run from sky to
 * opaque meshes, ground shadows, blended world quads and finally the overlay, and each relies on
 * the depth buffer and GL state left by the ones before. Present, ReadPixels and Capture read the
 * finished single-sampled picture, so they need an earlier EndFrame. A current GL context is
 * needed from creation to destruction.
 */
#include "platform/render/Renderer.h"

#include "platform/render/detail/GlProgram.h"

#include "platform/render/detail/Gl.h"
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstddef>

namespace platform::render {
namespace {

// The world matrix arrives per instance as four column vectors in locations 2 to 5. Normals go
// through the inverse transpose so that they stay perpendicular to the surface when an instance is
// scaled unevenly.
const char* LitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iWorld0;
layout(location = 3) in vec4 iWorld1;
layout(location = 4) in vec4 iWorld2;
layout(location = 5) in vec4 iWorld3;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
void main() {
    mat4 world = mat4(iWorld0, iWorld1, iWorld2, iWorld3);
    vec4 p = world * vec4(aPosition, 1.0);
    vWorld = p.xyz;
    vNormal = transpose(inverse(mat3(world))) * aNormal;
    vColor = iColor;
    gl_Position = uViewProjection * p;
}
)";

// The ambient term blends by the normal's height: straight up gives the sky colour, straight down
// the ground colour, sideways half of each. Unlit meshes skip the lighting but still get fog. Fog
// runs linearly between the two distances in uFog: with 20 and 60, a point 30 away is (30 - 20) /
// 40 = 0.25 fogged. The 0.001 floor prevents a division by zero when both distances are equal.
const char* LitFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform int uUnlit;
out vec4 oColor;
void main() {
    vec3 color = vColor.rgb;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 l = -normalize(uLightDirection);
        vec3 v = normalize(uCameraPosition - vWorld);
        float diffuse = max(dot(n, l), 0.0);
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        float specular = pow(max(dot(n, normalize(l + v)), 0.0), 32.0) * 0.25;
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.15;
        color = color * (ambient + diffuse * uLightColor * 0.6) + vec3(specular + rim);
    }
    float distance = length(uCameraPosition - vWorld);
    float fog = clamp((distance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    oColor = vec4(mix(color, uFogColor, fog), 1.0);
}
)";

// The slot is the same at all four corners of a quad, so interpolation leaves it unchanged and the
// fragment shader can compare it with 0.5.
const char* QuadVertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aSlot;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out float vSlot;
void main() {
    vUv = aUv;
    vSlot = aSlot;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Picks the picture or the font atlas per quad, which lets both kinds share one draw call. Nearly
// transparent pixels are dropped before blending.
const char* QuadFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vSlot;
uniform sampler2D uTexture;
uniform sampler2D uFont;
out vec4 oColor;
void main() {
    vec4 c = (vSlot < 0.5 ? texture(uTexture, vUv) : texture(uFont, vUv)) * vColor;
    if (c.a <= 0.002) discard;
    oColor = c;
}
)";

// Builds one triangle that covers the whole screen from the vertex id alone. Ids 0, 1 and 2 give p
// = (0,0), (2,0) and (0,2), which become (-1,-1), (3,-1) and (-1,3) in NDC; the parts outside the
// screen are clipped.
const char* SkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vNdc = p * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

// The sky by the direction each pixel looks in, so the horizon stays where the world has it
// whatever the camera's pitch: zenith colour above, horizon colour at eye level, a glow around
// the sun in the light's colour, and below the horizon the fog the ground fades into.
const char* SkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uFogColor;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec4 oColor;
void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 d = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float up = d.y;
    vec3 c = mix(uHorizon, uTop, smoothstep(0.0, 0.55, up));
    c = mix(c, uFogColor, 1.0 - smoothstep(-0.12, 0.0, up));
    float sun = max(dot(d, -uSunDirection), 0.0);
    c += uSunColor * (pow(sun, 400.0) * 0.9 + pow(sun, 12.0) * 0.22);
    // A little noise hides the 8-bit banding of a smooth gradient over a tall screen.
    c += (fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) - 0.5) / 255.0;
    oColor = vec4(c, 1.0);
}
)";

// A unit square laid on the ground per instance (strip order from the vertex id), shaded as a
// disc whose darkness falls off smoothly towards the rim.
const char* ShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 iCenter;
layout(location = 1) in float iRadius;
layout(location = 2) in float iOpacity;
layout(location = 3) in float iSoftness;
uniform mat4 uViewProjection;
out vec2 vUv;
out float vOpacity;
out float vSoftness;
void main() {
    vec2 corner = vec2((gl_VertexID & 1) == 0 ? -1.0 : 1.0, (gl_VertexID & 2) == 0 ? -1.0 : 1.0);
    vUv = corner;
    vOpacity = iOpacity;
    vSoftness = iSoftness;
    // Lifted a hair over the floor so the disc does not flicker against it.
    vec3 p = iCenter + vec3(corner.x * iRadius, 0.015, corner.y * iRadius);
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// Softness is the share of the radius over which the disc fades. At 0.4 it is fully dark out to
// 0.6 of the radius, half as dark at 0.8 and gone at 1. The 0.001 floor keeps the two smoothstep
// edges apart, since equal edges give an undefined result. The square's corners lie beyond
// distance 1 and are discarded.
const char* ShadowFragment = R"(#version 330 core
in vec2 vUv;
in float vOpacity;
in float vSoftness;
out vec4 oColor;
void main() {
    float d = length(vUv);
    float a = vOpacity * (1.0 - smoothstep(1.0 - max(vSoftness, 0.001), 1.0, d));
    if (a <= 0.002) discard;
    oColor = vec4(0.0, 0.0, 0.0, a);
}
)";

// Looks the location up by name at each use. A name that is not an active uniform yields -1, which
// the glUniform calls silently ignore.
GLint Uniform(unsigned program, const char* name) {
    return glGetUniformLocation(program, name);
}

} // namespace

// Hands ownership to the caller. When Init fails, the unique_ptr destroys the half-built renderer
// on return, so the destructor must cope with whatever Init had created by then.
std::unique_ptr<Renderer> Renderer::Create(const RendererSettings& settings, std::string& error) {
    auto renderer = std::unique_ptr<Renderer>(new Renderer());
    if (!renderer->Init(settings, error)) return nullptr;
    return renderer;
}

// Creates the GPU objects whose size does not depend on the frame. The offscreen targets wait for
// EnsureTargets, which learns the size in EndFrame.
bool Renderer::Init(const RendererSettings& settings, std::string& error) {
    _settings = settings;
    // Comes before the first early return because the destructor uses _white without a null check.
    _white = std::make_unique<Texture>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255});
    // Versions are held as major * 10 + minor, so 33 prints as 3.3. The check precedes shader
    // compilation so that an old context is reported as such and not as a shader error.
    if (detail::GlVersion() < detail::RequiredGlVersion) {
        error = std::string(detail::GlApiName) + " " + std::to_string(detail::RequiredGlVersion / 10) + "." +
                std::to_string(detail::RequiredGlVersion % 10) + " is needed, the context offers " +
                std::to_string(detail::GlVersion() / 10) + "." + std::to_string(detail::GlVersion() % 10);
        return false;
    }
    _litProgram = detail::CreateProgram("lit", LitVertex, LitFragment, error);
    if (_litProgram == 0) return false;
    _quadProgram = detail::CreateProgram("quad", QuadVertexSource, QuadFragment, error);
    if (_quadProgram == 0) return false;
    _skyProgram = detail::CreateProgram("sky", SkyVertex, SkyFragment, error);
    if (_skyProgram == 0) return false;
    _shadowProgram = detail::CreateProgram("shadow", ShadowVertex, ShadowFragment, error);
    if (_shadowProgram == 0) return false;

    glGenVertexArrays(1, &_shadowVao);
    glGenBuffers(1, &_shadowVbo);
    // glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at that moment, so
    // _shadowVbo has to be bound first. DrawShadows can then refill the same buffer without
    // setting the layout again.
    glBindVertexArray(_shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, _shadowVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BlobShadowInstance),
                          reinterpret_cast<void*>(offsetof(BlobShadowInstance, Center)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, sizeof(BlobShadowInstance),
                          reinterpret_cast<void*>(offsetof(BlobShadowInstance, Radius)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(BlobShadowInstance),
                          reinterpret_cast<void*>(offsetof(BlobShadowInstance, Opacity)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(BlobShadowInstance),
                          reinterpret_cast<void*>(offsetof(BlobShadowInstance, Softness)));
    // All four attributes advance once per instance. The corners of the square come from
    // gl_VertexID, so there is no per-vertex data at all.
    for (GLuint a = 0; a <= 3; ++a)
        glVertexAttribDivisor(a, 1);
    glBindVertexArray(0);

    glGenBuffers(1, &_instanceVbo);
    // The enum value of a mesh kind is its index in _meshes, and DrawMesh puts the same value into
    // the low byte of its sort key.
    for (int k = 0; k < static_cast<int>(MeshKind::Count); ++k) {
        const MeshData data = MeshData::Create(static_cast<MeshKind>(k));
        GpuMesh& m = _meshes[static_cast<std::size_t>(k)];
        glGenVertexArrays(1, &m.Vao);
        glGenBuffers(1, &m.Vbo);
        glGenBuffers(1, &m.Ibo);
        glBindVertexArray(m.Vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.Vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.Vertices.size() * sizeof(MeshVertex)),
                     data.Vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, Position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, Normal)));
        // The element buffer binding is stored in the bound vertex array, so it must happen while
        // m.Vao is bound; drawing later needs only the vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.Ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.Indices.size() * sizeof(std::uint32_t)),
                     data.Indices.data(), GL_STATIC_DRAW);
        m.IndexCount = static_cast<int>(data.Indices.size());
        // Per-instance attributes come from the shared instance buffer; their offsets are set per run.
        glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
        // Locations 2 to 5 are the world matrix columns and 6 is the colour. Enable flags and
        // divisors belong to each vertex array, so they are set for every mesh although the
        // instance buffer is shared.
        for (GLuint a = 2; a <= 6; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }

    glGenVertexArrays(1, &_quadVao);
    glGenBuffers(1, &_quadVbo);
    glGenBuffers(1, &_quadIbo);
    glBindVertexArray(_quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, _quadVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, Uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, Color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, Slot)));
    // Attaches the index buffer to the quad vertex array while it is still empty; DrawQuads fills
    // it when the first quads arrive.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIbo);
    // The core profile refuses to draw without a bound vertex array, even when the shader reads no
    // attributes, as in the sky pass.
    glGenVertexArrays(1, &_emptyVao);
    glBindVertexArray(0);

    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Clamps the request to what the driver offers, with 0 meaning no multisampling. A request of
    // 16 on a driver limit of 8 gives 8, while a request of 1 gives 0.
    _samples = settings.Msaa > 1 ? std::min(settings.Msaa, static_cast<int>(maxSamples)) : 0;
    if (_samples < 2) _samples = 0;
    return true;
}

// Needs the GL context to be current. GL ignores the name 0 in delete calls, so targets that were
// never created need no check. Only the renderer's own textures are released here, not those of
// sprites or fonts passed in.
Renderer::~Renderer() {
    _builtins.GetTexture().ReleaseGpu();
    _white->ReleaseGpu();
    for (GpuMesh& m : _meshes) {
        glDeleteVertexArrays(1, &m.Vao);
        glDeleteBuffers(1, &m.Vbo);
        glDeleteBuffers(1, &m.Ibo);
    }
    glDeleteBuffers(1, &_instanceVbo);
    glDeleteVertexArrays(1, &_quadVao);
    glDeleteBuffers(1, &_quadVbo);
    glDeleteBuffers(1, &_quadIbo);
    glDeleteVertexArrays(1, &_emptyVao);
    glDeleteProgram(_litProgram);
    glDeleteProgram(_quadProgram);
    glDeleteProgram(_skyProgram);
    glDeleteProgram(_shadowProgram);
    glDeleteVertexArrays(1, &_shadowVao);
    glDeleteBuffers(1, &_shadowVbo);
    glDeleteFramebuffers(1, &_msFbo);
    glDeleteRenderbuffers(1, &_msColor);
    glDeleteRenderbuffers(1, &_msDepth);
    glDeleteFramebuffers(1, &_resolveFbo);
    glDeleteTextures(1, &_resolveColor);
    glDeleteRenderbuffers(1, &_resolveDepth);
}

// Object names are created once and kept; a new size only reallocates their storage. The resolve
// target always exists, and the multisampled one is added in front of it when _samples is above 0.
void Renderer::EnsureTargets(glm::ivec2 size) {
    if (size == _targetSize && _resolveFbo != 0) return;
    _targetSize = size;
    if (_resolveFbo == 0) {
        glGenFramebuffers(1, &_resolveFbo);
        glGenTextures(1, &_resolveColor);
        glGenRenderbuffers(1, &_resolveDepth);
    }
    glBindTexture(GL_TEXTURE_2D, _resolveColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, which this texture does not have, so it would
    // count as incomplete when sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, _resolveDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, _resolveFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _resolveColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _resolveDepth);
    if (_samples > 0) {
        if (_msFbo == 0) {
            glGenFramebuffers(1, &_msFbo);
            glGenRenderbuffers(1, &_msColor);
            glGenRenderbuffers(1, &_msDepth);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, _msColor);
        // Uses the same size as the resolve texture, because a multisample resolve cannot scale.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_RGBA8, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, _msDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_DEPTH24_STENCIL8, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, _msFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _msColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _msDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Multisampling is a nicety: fall back to the plain target rather than draw nothing.
            _samples = 0;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Starts a new list of draws and must come before the frame's draw methods, since EndFrame leaves
// the lists filled. The size is raised to at least 1 by 1, so a window of height 0 cannot cause a
// division by zero in the aspect ratio. The statistics are cleared here too, so those of the last
// frame stay readable until the next one starts.
void Renderer::BeginFrame(glm::ivec2 size) {
    _size = glm::max(size, glm::ivec2(1));
    _submitted.clear();
    _shadows.clear();
    _world.Clear();
    _overlay.Clear();
    _world.SetWhiteSprite(&_builtins.GetWhite());
    _overlay.SetWhiteSprite(&_builtins.GetWhite());
    _stats = {};
}

// Only records the mesh; EndFrame draws it. The key holds the shading above bit 8 and the mesh in
// the low byte, so shading 1 with mesh 3 gives 0x103. Mesh values must therefore stay below 256.
// The running number keeps submission order among equal keys.
void Renderer::DrawMesh(MeshKind mesh, const glm::mat4& world, glm::vec4 color, Shading shading) {
    const std::uint32_t key = (static_cast<std::uint32_t>(shading) << 8) | static_cast<std::uint32_t>(mesh);
    _submitted.push_back({key, static_cast<std::uint32_t>(_submitted.size()), {world, color}});
}

// Converts the sprite's pixel size to world units around its centre: 64 pixels at 100 per unit
// give a half extent of 0.32. The lower limit on PixelsPerUnit avoids dividing by zero. Corners
// run counter-clockwise from the bottom-left, as AddQuad expects.
void Renderer::DrawSprite(const Sprite& sprite, const glm::mat4& world, glm::vec4 color) {
    const glm::vec2 half = sprite.Size / (2.0f * std::max(sprite.PixelsPerUnit, 1e-3f));
    const glm::vec3 corners[4] = {glm::vec3(world * glm::vec4(-half.x, -half.y, 0, 1)),
                                  glm::vec3(world * glm::vec4(half.x, -half.y, 0, 1)),
                                  glm::vec3(world * glm::vec4(half.x, half.y, 0, 1)),
                                  glm::vec3(world * glm::vec4(-half.x, half.y, 0, 1))};
    _world.AddQuad(sprite.Tex, corners, sprite.Uv, color);
}

// Builds a camera-facing quad per living particle. The camera's rotation is read at the time of
// the call, whereas EndFrame reads the camera later, so the camera must be set for the frame
// before this is called. Particles are added in array order, without sorting by depth.
void Renderer::DrawParticles(const ParticleSimulation& particles, const Sprite* sprite) {
    if (particles.GetAliveCount() == 0) return;
    const Sprite& s = sprite ? *sprite : _builtins.GetDisc();
    const glm::mat3 rotation = glm::mat3_cast(_camera.Rotation);
    const glm::vec3 right = rotation[0], up = rotation[1];
    const Particle* p = particles.GetParticles();
    for (int i = 0; i < particles.GetAliveCount(); ++i) {
        const float c = std::cos(p[i].Rotation) * p[i].Size * 0.5f,
                    sn = std::sin(p[i].Rotation) * p[i].Size * 0.5f;
        // a and b are the half edges of the quad, turned by the particle's rotation within the
        // camera plane. With size 2 and rotation 0 they are exactly right and up; a quarter turn
        // makes them up and minus right.
        const glm::vec3 a = right * c + up * sn, b = -right * sn + up * c;
        const glm::vec3 corners[4] = {p[i].Position - a - b, p[i].Position + a - b, p[i].Position + a + b,
                                      p[i].Position - a + b};
        _world.AddQuad(s.Tex, corners, s.Uv, p[i].Color);
    }
}

void Renderer::DrawText3D(Font& font, std::string_view text, float characterSize, const glm::mat4& world,
                          glm::vec4 color, TextAlign align) {
    _world.AddWorldText(font, text, characterSize, world, color, align);
}

// Uploads the whole list once, then issues one indexed draw per batch in list order. That order
// matters, since blended quads drawn later cover earlier ones.
void Renderer::DrawQuads(const QuadList& list, const glm::mat4& viewProjection, bool depthTest) {
    if (list.GetBatches().empty()) return;
    const std::size_t quads = list.GetQuadCount();
    // Bound before the index buffer is touched, because the GL_ELEMENT_ARRAY_BUFFER binding
    // belongs to the bound vertex array.
    glBindVertexArray(_quadVao);
    if (quads > _quadCapacity) {
        // Grow the shared index list (two triangles per quad) once; it is reused every frame.
        std::size_t capacity = std::max<std::size_t>(1024, _quadCapacity);
        // Doubling from at least 1024 keeps regrowth rare: 3000 quads lead to 4096.
        while (capacity < quads)
            capacity *= 2;
        std::vector<std::uint32_t> indices(capacity * 6);
        for (std::uint32_t q = 0; q < capacity; ++q) {
            const std::uint32_t v = q * 4;
            // Splits the quad along the diagonal from its first to its third corner. Quad 1 starts
            // at vertex 4 and gets 4, 5, 6 and 4, 6, 7.
            const std::uint32_t quad[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
            std::copy(quad, quad + 6, indices.begin() + q * 6);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        _quadCapacity = capacity;
    }
    glBindBuffer(GL_ARRAY_BUFFER, _quadVbo);
    const auto bytes = static_cast<GLsizeiptr>(list.GetVertices().size() * sizeof(QuadVertex));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW); // orphan last frame's data
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, list.GetVertices().data());

    glUseProgram(_quadProgram);
    glUniformMatrix4fv(Uniform(_quadProgram, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(Uniform(_quadProgram, "uTexture"), 0);
    glUniform1i(Uniform(_quadProgram, "uFont"), 1);
    if (depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    // Blended quads are tested against depth but do not write it; otherwise the transparent parts
    // of one quad would hide quads drawn after it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target stays opaque: over a stored alpha of 1, a
    // source alpha of 0.3 gives 0.3 + 1 * 0.7 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const QuadBatch& batch : list.GetBatches()) {
        // A batch may lack either texture, and the white pixel then stands in. Multiplying by
        // white leaves the vertex colour as it is.
        Texture* texture = batch.Tex ? batch.Tex : _white.get();
        Texture* font = batch.Font ? batch.Font : _white.get();
        // Unit 1 is set first so that unit 0 is the active one when the loop ends.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, font->GetGlName());
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture->GetGlName());
        // The last argument is a byte offset into the index buffer, not a pointer. A batch
        // starting at quad 10 begins at 10 * 6 * 4 = 240 bytes.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.QuadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(batch.FirstQuad) * 6 *
                                               sizeof(std::uint32_t)));
        ++_stats.DrawCalls;
    }
    _stats.Quads += static_cast<int>(quads);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Draws all blob shadows in one instanced call, over the depth that the opaque meshes left behind.
void Renderer::DrawShadows(const glm::mat4& viewProjection) {
    if (_shadows.empty()) return;
    glBindVertexArray(_shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, _shadowVbo);
    const std::size_t bytes = _shadows.size() * sizeof(BlobShadowInstance);
    // The capacity counts bytes and at least doubles when it grows. From 1000, a need of 1200
    // gives 2000 and a need of 2500 gives 2500.
    if (bytes > _shadowCapacity) _shadowCapacity = std::max(bytes, _shadowCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_shadowCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _shadows.data());
    glUseProgram(_shadowProgram);
    glUniformMatrix4fv(Uniform(_shadowProgram, "uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Without depth writes, overlapping discs darken each other's area instead of one cutting the
    // other off.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The shadow colour is black, so blending only scales down what is there: an alpha of 0.4
    // leaves 60 percent of the colour. The target's alpha is kept unchanged.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(_shadows.size()));
    ++_stats.DrawCalls;
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Draws everything gathered since BeginFrame into the offscreen target; Present then brings it to
// the window.
void Renderer::EndFrame() {
    // Must run before the framebuffer is chosen, since it may set _samples to 0 when the
    // multisampled target turns out incomplete.
    EnsureTargets(_size);
    glBindFramebuffer(GL_FRAMEBUFFER, _samples > 0 ? _msFbo : _resolveFbo);
    glViewport(0, 0, _size.x, _size.y);
    // glClear obeys the depth mask, so writing has to be on for the depth buffer to be cleared.
    glDepthMask(GL_TRUE);
    glClearColor(_settings.FogColor.r, _settings.FogColor.g, _settings.FogColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const float aspect = static_cast<float>(_size.x) / static_cast<float>(_size.y);
    const glm::mat4 viewProjection = _camera.GetProjectionMatrix(aspect) * _camera.GetViewMatrix();
    // The sky shader uses this direction without normalizing it again. LightDirection must not be
    // zero, as it has no unit vector.
    const glm::vec3 light = glm::normalize(_settings.LightDirection);

    // The sky, behind everything.
    glDisable(GL_DEPTH_TEST);
    glUseProgram(_skyProgram);
    // Lets the sky shader turn each pixel's near and far points back into world space and take the
    // view direction from their difference.
    const glm::mat4 inverse = glm::inverse(viewProjection);
    glUniformMatrix4fv(Uniform(_skyProgram, "uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(Uniform(_skyProgram, "uTop"), 1, glm::value_ptr(glm::vec3(_settings.SkyTop)));
    glUniform3fv(Uniform(_skyProgram, "uHorizon"), 1, glm::value_ptr(glm::vec3(_settings.SkyBottom)));
    glUniform3fv(Uniform(_skyProgram, "uFogColor"), 1, glm::value_ptr(_settings.FogColor));
    glUniform3fv(Uniform(_skyProgram, "uSunDirection"), 1, glm::value_ptr(light));
    glUniform3fv(Uniform(_skyProgram, "uSunColor"), 1, glm::value_ptr(_settings.LightColor));
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_stats.DrawCalls;

    // Opaque meshes: sorted by material then mesh, each run one instanced call.
    if (!_submitted.empty()) {
        // Shading sits in the higher bits and so sorts first. std::sort is not stable, so Order
        // settles ties and keeps the drawing order the same from frame to frame.
        std::sort(_submitted.begin(), _submitted.end(), [](const Submitted& a, const Submitted& b) {
            return a.Key != b.Key ? a.Key < b.Key : a.Order < b.Order;
        });
        // Copies the instance data into one tight array in sorted order, so an index into
        // _submitted is also the index of the instance in the buffer.
        _instances.clear();
        for (const Submitted& s : _submitted)
            _instances.push_back(s.Data);
        glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
        const std::size_t bytes = _instances.size() * sizeof(InstanceData);
        if (bytes > _instanceCapacity) _instanceCapacity = std::max(bytes, _instanceCapacity * 2);
        // Orphaning lets the driver keep drawing last frame's instances while we fill new ones.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _instances.data());

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // The left-handed view mirrors the picture, so outward faces wind clockwise on screen.
        glFrontFace(GL_CW);
        glUseProgram(_litProgram);
        glUniformMatrix4fv(Uniform(_litProgram, "uViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(viewProjection));
        glUniform3fv(Uniform(_litProgram, "uLightDirection"), 1, glm::value_ptr(light));
        glUniform3fv(Uniform(_litProgram, "uLightColor"), 1, glm::value_ptr(_settings.LightColor));
        glUniform3fv(Uniform(_litProgram, "uAmbientSky"), 1, glm::value_ptr(_settings.AmbientSky));
        glUniform3fv(Uniform(_litProgram, "uAmbientGround"), 1, glm::value_ptr(_settings.AmbientGround));
        glUniform3fv(Uniform(_litProgram, "uCameraPosition"), 1, glm::value_ptr(_camera.Position));
        glUniform3fv(Uniform(_litProgram, "uFogColor"), 1, glm::value_ptr(_settings.FogColor));
        glUniform2f(Uniform(_litProgram, "uFog"), _settings.FogStart, _settings.FogEnd);
        const GLint unlitLocation = Uniform(_litProgram, "uUnlit");

        std::size_t start = 0;
        // Each pass of the loop finds one run of equal keys. Sorted keys 0, 0, 0, 2, 2 give the
        // runs 0 to 3 and 3 to 5, end excluded, and so two draw calls.
        while (start < _submitted.size()) {
            const std::uint32_t key = _submitted[start].Key;
            std::size_t end = start;
            while (end < _submitted.size() && _submitted[end].Key == key)
                ++end;
            const GpuMesh& mesh = _meshes[key & 0xFF];
            glUniform1i(unlitLocation, (key >> 8) == static_cast<std::uint32_t>(Shading::Unlit) ? 1 : 0);
            glBindVertexArray(mesh.Vao);
            // Binding a vertex array does not change GL_ARRAY_BUFFER, and the pointers below
            // record whatever is bound there.
            glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
            // The draw call has no argument for a first instance, so the run is selected by
            // shifting the attribute pointers to its first entry.
            const std::size_t base = start * sizeof(InstanceData);
            for (GLuint column = 0; column < 4; ++column)
                glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                      reinterpret_cast<void*>(base + offsetof(InstanceData, World) +
                                                              column * sizeof(glm::vec4)));
            glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                  reinterpret_cast<void*>(base + offsetof(InstanceData, Color)));
            glDrawElementsInstanced(GL_TRIANGLES, mesh.IndexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(end - start));
            ++_stats.DrawCalls;
            start = end;
        }
        _stats.MeshInstances = static_cast<int>(_submitted.size());
        // Restores culling and winding to GL's defaults. The next frame's sky pass does not set
        // culling itself and relies on it being off.
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
    }

    // Shadows come after the meshes so that they darken them and can be hidden by them, and before
    // the sprites, which they therefore do not darken.
    DrawShadows(viewProjection);
    // Sprites, particles and 3D text: blended over the meshes, depth-tested against them.
    DrawQuads(_world, viewProjection, true);
    // The UI overlay in display pixels.
    const glm::mat4 ortho =
        glm::ortho(0.0f, static_cast<float>(_size.x), 0.0f, static_cast<float>(_size.y), -1.0f, 1.0f);
    // The projection puts the origin at the bottom-left with y up. With the depth test off, the
    // overlay covers the world whatever its depth.
    DrawQuads(_overlay, ortho, false);

    if (_samples > 0) {
        // Averages the samples into the resolve texture, which is the picture that all later reads
        // use.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFbo);
        glBlitFramebuffer(0, 0, _size.x, _size.y, 0, 0, _size.x, _size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
}

// Copies the last finished frame to the window, centred on black. It does nothing before the first
// EndFrame.
void Renderer::Present(glm::ivec2 windowPixels) {
    if (_resolveFbo == 0) return;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, windowPixels.x, windowPixels.y);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Fit the frame into the window keeping its shape (bars only when the window is resized oddly).
    const float scale = std::min(static_cast<float>(windowPixels.x) / static_cast<float>(_targetSize.x),
                                 static_cast<float>(windowPixels.y) / static_cast<float>(_targetSize.y));
    const int w = static_cast<int>(static_cast<float>(_targetSize.x) * scale);
    const int h = static_cast<int>(static_cast<float>(_targetSize.y) * scale);
    const int x = (windowPixels.x - w) / 2, y = (windowPixels.y - h) / 2;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFbo);
    glBlitFramebuffer(0, 0, _targetSize.x, _targetSize.y, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Returns four bytes per pixel with the bottom row first, as GL delivers them. Before the first
// frame the buffer holds only zeros.
void Renderer::ReadPixels(std::vector<std::uint8_t>& rgba) {
    rgba.assign(static_cast<std::size_t>(_targetSize.x) * static_cast<std::size_t>(_targetSize.y) * 4, 0);
    if (_resolveFbo == 0) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _targetSize.x, _targetSize.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

// Writes the last finished frame as a PNG. On failure it returns false with a message that starts
// with the path.
bool Renderer::Capture(const std::string& path, std::string& error) {
    if (_resolveFbo == 0) {
        error = path + ": no frame has been drawn yet";
        return false;
    }
    std::vector<std::uint8_t> pixels;
    ReadPixels(pixels);
    // PNG rows run top-down; GL's run bottom-up.
    const std::size_t stride = static_cast<std::size_t>(_targetSize.x) * 4;
    // Swaps rows from the outside inwards. With an odd height the middle row stays put: of 5 rows,
    // 0 swaps with 4 and 1 with 3.
    for (int row = 0; row < _targetSize.y / 2; ++row)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(row * stride),
                         pixels.begin() + static_cast<std::ptrdiff_t>((row + 1) * stride),
                         pixels.begin() + static_cast<std::ptrdiff_t>((_targetSize.y - 1 - row) * stride));
    // Alpha is every fourth byte, starting at index 3. Setting it to 255 makes the saved image
    // opaque whatever the target holds.
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    if (!stbi_write_png(path.c_str(), _targetSize.x, _targetSize.y, 4, pixels.data(),
                        static_cast<int>(stride))) {
        error = path + ": cannot write the screenshot";
        return false;
    }
    return true;
}

} // namespace platform::render
