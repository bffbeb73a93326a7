#pragma once
// An RGBA8 picture. Pixels live on the CPU until the renderer first draws the texture, so sprites
// and fonts load the same way in headless runs, where no GPU copy is ever made.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::render {

struct TextureSettings {
    bool Linear = true;   ///< linear filtering (false: nearest)
    bool Mipmaps = false; ///< build mipmaps at upload (for text drawn much smaller than its atlas)
};

class Texture {
public:
    /// Takes `rgba` (width * height * 4 bytes, first row at the top of the picture).
    Texture(int width, int height, std::vector<std::uint8_t> rgba, TextureSettings settings = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Loads a PNG (or any format stb_image reads); null and `error` naming the file on failure.
    static std::unique_ptr<Texture> Load(const std::string& path, std::string& error);

    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }
    const std::vector<std::uint8_t>& GetPixels() const { return _pixels; }
    const TextureSettings& GetSettings() const { return _settings; }

    /// The GL name, uploading on first use; needs a current GL context. 0 before upload.
    unsigned GetGlName();
    /// Forgets the GPU copy (its context is gone); the next draw uploads again.
    void ReleaseGpu();

private:
    int _width;
    int _height;
    std::vector<std::uint8_t> _pixels;
    TextureSettings _settings;
    unsigned _gl = 0;
};

} // namespace platform::render
