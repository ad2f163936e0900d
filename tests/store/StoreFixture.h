/*
 * Gives each test its own folder under the system's temporary directory and deletes it afterwards.
 * SetUp resets the engine before it makes dir_, PathOf names files inside that folder, and the
 * free functions prepare and inspect those files or count logged errors. A derived fixture has to
 * call both base methods: SetUp before its own work, TearDown after it.
 */
#pragma once
// A fresh folder per store test, and the file helpers the store tests share.
#include "platform/core/Debug.h"
#include "tests/support/engine/EngineReset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::ResetEngine();
        static int counter = 0;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test runs going on at the same time apart, the counter keeps
        // repeats within one process apart.
        std::string name =
            std::string(info->name()) + "-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = fs::temp_directory_path() / ("store-test-" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // A test may have taken its own rights to the folder away. Errors go to ec, so cleaning up
        // does not throw.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

inline size_t ErrorLines(Engine::ScopedLogCapture& cap) {
    size_t n = 0;
    for (const auto& line : cap->Lines())
        if (line.level == Engine::LogLevel::Error) ++n;
    return n;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) out.push_back(entry.path());
    // Directory order is unspecified, and callers pick results by index.
    std::sort(out.begin(), out.end());
    return out;
}
