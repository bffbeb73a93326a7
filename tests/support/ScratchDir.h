#pragma once
// A fresh directory under the system's temporary folder, removed with everything in it at the end.

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace support {

class ScratchDir {
public:
    explicit ScratchDir(const std::string& prefix = "bx-test") {
        std::random_device device;
        for (;;) {
            _path = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(device()));
            if (std::filesystem::create_directory(_path)) break;
        }
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

} // namespace support
