// Every seed of the fuzz target, replayed through the same harness in the ordinary test builds, so
// an input the fuzzer once broke the loader with stays fixed in debug and under the sanitizers,
// without clang or libFuzzer.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

TEST(FuzzCorpusTests, EverySeedLoadsWithoutADefect) {
    LLVMFuzzerInitialize(nullptr, nullptr);
    // The seeds scripts/fuzz starts from: the target's corpus and every JSON file the game ships.
    const std::filesystem::path root(BX_SOURCE_DIR);
    std::vector<std::filesystem::path> seeds;
    for (const char* dir : {"tests/fuzz/corpus/scene", "assets"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / dir))
            if (entry.is_regular_file() && entry.path().extension() == ".json") seeds.push_back(entry.path());
    }
    // A wrong folder would otherwise pass over no seeds at all.
    ASSERT_GE(seeds.size(), 10u);
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.string());
        std::ifstream in(seed, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Any exception other than a load error escapes and fails the test.
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                  0);
    }
}

} // namespace
