/*
 * Keeps a picture's pixels in memory and makes the GL texture on the first request for its name.
 * Load decodes a file and hands the pixels to the constructor. GetGlName uploads them once and
 * caches the name in _gl, where 0 means there is no GPU copy. ReleaseGpu resets _gl, and since the
 * pixels are kept, a later request uploads them again.
 */
#include "platform/render/Texture.h"

#include "platform/render/detail/Gl.h"
#include <SDL2/SDL_video.h>
#include <stb/stb_image.h>

namespace platform::render {

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, TextureSettings settings)
    : _width(width), _height(height), _pixels(std::move(rgba)), _settings(settings) {}

Texture::~Texture() {
    // Deleting needs the context that made it; the renderer calls ReleaseGpu while it is current.
    if (_gl != 0 && SDL_GL_GetCurrentContext() != nullptr) glDeleteTextures(1, &_gl);
}

std::unique_ptr<Texture> Texture::Load(const std::string& path, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image expand every picture to RGBA, so the buffer holds w * h * 4
    // bytes whatever `channels` reports: 2 x 3 pixels give 24 bytes.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (data == nullptr) {
        error = path + ": cannot read the picture (" + (stbi_failure_reason() ? stbi_failure_reason() : "?") +
                ")";
        return nullptr;
    }
    std::vector<std::uint8_t> pixels(data,
                                     data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    return std::make_unique<Texture>(w, h, std::move(pixels));
}

unsigned Texture::GetGlName() {
    if (_gl != 0) return _gl;
    glGenTextures(1, &_gl);
    glBindTexture(GL_TEXTURE_2D, _gl);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, _pixels.data());
    const GLint mag = _settings.Linear ? GL_LINEAR : GL_NEAREST;
    GLint min = mag;
    // Only a texture with a mipmap chain gets a mipmap filter; with level 0 alone such a filter
    // would leave it incomplete.
    if (_settings.Mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        min = _settings.Linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return _gl;
}

void Texture::ReleaseGpu() {
    if (_gl != 0) glDeleteTextures(1, &_gl);
    _gl = 0;
}

} // namespace platform::render
