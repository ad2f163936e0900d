// The fuzz entry points over the kept corpus of odd inputs and seeded mutations of it: what a libFuzzer
// run would start from, as a normal test (g++ has no libFuzzer; see README for the clang build).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/store/Store.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tests/support/ProcessReset.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Reads each file of the target's folder as raw bytes. The order of a directory listing is
// unspecified, so the inputs may be paired with other mutations on another file system.
std::vector<Bytes> Corpus(const std::string& target) {
    std::vector<Bytes> inputs;
    for (auto& entry :
         std::filesystem::directory_iterator(std::string(TEST_SOURCE_DIR) + "/fuzz/corpus/" + target)) {
        std::ifstream f(entry.path(), std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    return inputs;
}

// Flipped bits, odd bytes put in, cut ends, joined pieces: what damaged input looks like.
Bytes Mutate(const Bytes& in, std::mt19937& rng, const std::vector<Bytes>& others) {
    Bytes b = in;
    std::uniform_int_distribution<int> op(0, 5), byte(0, 255);
    // One to four changes, applied on top of each other.
    int steps = 1 + static_cast<int>(rng() % 4);
    for (int s = 0; s < steps; ++s) {
        // Empty input gets position 0, which avoids a remainder by zero and is still a valid place
        // to insert.
        size_t at = b.empty() ? 0 : rng() % b.size();
        switch (op(rng)) {
        case 0:
            if (!b.empty()) b[at] ^= static_cast<uint8_t>(1u << (rng() % 8));
            break;
        case 1:
            b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint8_t>(byte(rng)));
            break;
        case 2:
            // The position is below the size, so this drops at least the last byte of input that
            // is not empty.
            b.resize(at);
            break;
        case 3: {
            static const uint8_t odd[] = {0,   '"', '\\', '\n', '\r', ' ', '=',
                                          '/', '#', 0xff, 0xc3, 0x7f, '-', 'e'};
            b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), odd[rng() % sizeof odd]);
            break;
        }
        case 4: {
            // Needs at least one entry in the list, which RunOver checks before it calls this.
            const Bytes& o = others[rng() % others.size()];
            b.insert(b.end(), o.begin(), o.end());
            break;
        }
        default:
            if (!b.empty()) b.insert(b.end(), b.begin(), b.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
    return b;
}

// Runs the kept inputs unchanged first, then the mutations. The target returns nothing, so a
// failure shows as a crash or through a check of its own.
void RunOver(const std::vector<Bytes>& corpus, int mutations, void (*target)(const uint8_t*, size_t)) {
    ASSERT_FALSE(corpus.empty());
    // A fixed seed repeats the same mutations for the same corpus in the same order, so a failure
    // can be run again.
    std::mt19937 rng(20261224);
    for (const Bytes& b : corpus)
        target(b.data(), b.size());
    for (int i = 0; i < mutations; ++i) {
        // Takes the inputs in turn: with 10 of them, mutation 23 starts from number 3.
        Bytes b = Mutate(corpus[i % corpus.size()], rng, corpus);
        target(b.data(), b.size());
    }
}

class FuzzCorpus : public ::testing::Test {
protected:
    void SetUp() override { TestSupport::ResetProcess(); }
    // Resets afterwards too, so that state left by odd input does not reach the next test.
    void TearDown() override { TestSupport::ResetProcess(); }
};

TEST_F(FuzzCorpus, DriverLines) {
    RunOver(Corpus("line"), 20000, Fuzz::DriverLine);
}

TEST_F(FuzzCorpus, SettingsFiles) {
    RunOver(Corpus("settings"), 5000, Fuzz::SettingsText);
}

TEST_F(FuzzCorpus, Addresses) {
    RunOver(Corpus("address"), 20000, Fuzz::Address);
}

// A real store file, damaged in many ways, besides the kept odd files.
TEST_F(FuzzCorpus, StoreFiles) {
    // The process id keeps test runs at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("fuzz-seed-store-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "prefs.db").string();
    {
        // The inner block closes and destroys the store before its file is read back as bytes.
        Engine::Store store;
        ASSERT_TRUE(store.Open(path));
        store.SetInt("UnlockLevel_1", 4);
        store.SetString("PlayerName", "Sam");
        // The largest 32-bit signed value.
        store.SetInt("GamesPlayed", 2147483647);
        store.Close();
    }
    std::ifstream f(path, std::ios::binary);
    std::vector<Bytes> corpus = Corpus("store");
    corpus.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    // The bytes are already in the corpus, so the folder can go before the run.
    std::filesystem::remove_all(dir);
    RunOver(corpus, 150, Fuzz::StoreFile);
}

} // namespace
