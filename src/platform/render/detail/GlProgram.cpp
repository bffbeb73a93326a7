/*
 * Builds a GL program from two shader sources. CreateProgram compiles each stage through Compile,
 * links them and returns the program name, or 0 with a message that says which step failed. Every
 * failure path deletes the GL objects made so far, so the caller has nothing to free.
 */
#include "platform/render/detail/GlProgram.h"

#include "platform/render/detail/Gl.h"

#include <string_view>
#include <vector>

namespace platform::render::detail {
namespace {

GLuint Compile(GLenum type, const char* source, std::string& log) {
    // The sources say which language they are written in; the line the context needs replaces it.
    std::string_view body(source);
    if (body.starts_with("#version")) {
        // GLSL wants the version directive first, so the old line has to go before ours is put in
        // front. For "#version 330 core\n" eol is 17 and 18 characters are dropped; without a
        // newline the whole source is.
        const std::size_t eol = body.find('\n');
        body.remove_prefix(eol == std::string_view::npos ? body.size() : eol + 1);
    }
    // Null lengths below make GL read each part up to its NUL. body.data() still ends in one,
    // because only the front of the view was moved.
    const char* parts[2] = {ShaderHeader(), body.data()};
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed character, so an empty log still reads as an empty string.
        std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, text.data());
        log = text.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

unsigned CreateProgram(const char* name, const char* vertexSource, const char* fragmentSource,
                       std::string& error) {
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
    if (vs == 0) {
        error = std::string(name) + " vertex shader: " + log;
        return 0;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (fs == 0) {
        glDeleteShader(vs);
        error = std::string(name) + " fragment shader: " + log;
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion and goes when the program does, so this one
    // call covers both link outcomes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
        glGetProgramInfoLog(program, length, nullptr, text.data());
        error = std::string(name) + " link: " + text.data();
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

} // namespace platform::render::detail
