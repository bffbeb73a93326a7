#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace platform::app {

/// FNV-1a over the values fed in order; used by `bx --hash` to fingerprint the world state.
class WorldHasher {
public:
    void Add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            _hash ^= bytes[i];
            _hash *= 1099511628211ull;
        }
    }
    void Add(std::string_view text) {
        Add(text.data(), text.size());
        Add(std::uint64_t(text.size()));
    }
    void Add(std::uint64_t value) { Add(&value, sizeof value); }
    void Add(std::int64_t value) { Add(&value, sizeof value); }
    void Add(int value) { Add(std::int64_t(value)); }
    void Add(bool value) { Add(std::uint64_t(value ? 1 : 0)); }
    /// Exact bits: two runs of the same build agree bit for bit.
    void Add(float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        Add(std::uint64_t(bits));
    }
    std::uint64_t GetValue() const { return _hash; }

private:
    std::uint64_t _hash = 1469598103934665603ull;
};

} // namespace platform::app
