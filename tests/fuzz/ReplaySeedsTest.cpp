// Runs the settings fuzz target over the stored seeds (and anything it once found), so the
// ordinary test build keeps the target compiling and its findings fixed.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

TEST(SettingsFuzzSeeds, EverySeedReadsAndRewritesCleanly) {
    const char* data = std::getenv("BRENNIX_TEST_DATA");
    ASSERT_NE(data, nullptr) << "BRENNIX_TEST_DATA names the tests folder (ctest sets it)";
    const std::filesystem::path seeds = std::filesystem::path(data) / "fuzz" / "seeds";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++count;
    }
    EXPECT_GE(count, 3);
}
