#pragma once

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

// A fresh folder for one test, removed afterwards. Paths are UTF-8 strings, as the program
// hands them around.
class TempDir {
public:
    TempDir() {
        std::random_device seed;
        std::mt19937_64 random(seed());
        const auto base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100; ++attempt) {
            auto candidate = base / ("brennix-test-" + std::to_string(random()));
            // Fails when the name is taken, so two tests never share a folder.
            if (std::filesystem::create_directory(candidate)) {
                dir_ = std::move(candidate);
                return;
            }
        }
        throw std::runtime_error("no temporary folder");
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string path() const {
        const std::u8string text = dir_.generic_u8string();
        return std::string(text.begin(), text.end());
    }
    std::string file(const std::string& name) const { return path() + "/" + name; }

private:
    std::filesystem::path dir_;
};
