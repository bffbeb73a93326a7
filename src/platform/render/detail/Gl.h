#pragma once
// The GL entry points the renderer calls: desktop OpenGL 3.3 core through libepoxy, or OpenGL ES
// 3.0 in a browser (WebGL 2), which has every call and constant the renderer uses.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>

#include <cstdio>
#else
#include <epoxy/gl.h>
#endif

namespace platform::render::detail {

/// The version the context offers, as 10 * major + minor (33 for 3.3), and the one the renderer
/// needs.
#ifdef __EMSCRIPTEN__
inline int GlVersion() {
    // "OpenGL ES 3.0 (WebGL 2.0)": the numbers follow the API's name.
    const char* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (text == nullptr || std::sscanf(text, "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
    return major * 10 + minor;
}
constexpr int RequiredGlVersion = 30;
constexpr const char* GlApiName = "OpenGL ES";
#else
inline int GlVersion() {
    return epoxy_gl_version();
}
constexpr int RequiredGlVersion = 33;
constexpr const char* GlApiName = "OpenGL";
#endif

/// The first line of every shader: its language version, and in GL ES the precision it needs.
inline const char* ShaderHeader() {
#ifdef __EMSCRIPTEN__
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n";
#else
    return "#version 330 core\n";
#endif
}

} // namespace platform::render::detail
