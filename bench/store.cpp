// Store timings: a committed write must stay under 1 ms and a read under 2 us, median.
#include "platform/store/Store.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A fresh folder per run so earlier runs' files do not skew the numbers.
class BenchFolder {
public:
    BenchFolder() : dir_(fs::temp_directory_path() / ("store-bench-" + std::to_string(getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~BenchFolder() {
        // The error_code overload reports file errors through ec instead of throwing; an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string File(const std::string& name) const { return (dir_ / name).string(); }

private:
    fs::path dir_;
};

// Sorts the caller's samples in place and picks by truncated index: with 1000 samples p50 is
// element 499 and p99 element 989. Scaling by size minus one keeps the index in range for q up to
// 1. Without samples no counters are set.
void SetPercentiles(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) {
        return micros[static_cast<size_t>(q * static_cast<double>(micros.size() - 1))];
    };
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

// Each call is timed on its own: the occasional checkpoint is a tail, not the median.
template <typename Op> void TimeEach(benchmark::State& state, Op&& op) {
    std::vector<double> micros;
    micros.reserve(1 << 16);
    int i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        op(i++);
        const auto end = std::chrono::steady_clock::now();
        // Recording stops once the reserved space, at least 65,536 samples, is full, so the vector
        // never reallocates between timed calls. Later calls still run but leave the percentiles
        // unchanged.
        if (micros.size() < micros.capacity())
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    SetPercentiles(state, micros);
}

void BM_StoreCommittedWriteInt(benchmark::State& state) {
    // Declared before the store and so destroyed after it: the folder is deleted only once the
    // store is gone.
    BenchFolder folder;
    Engine::Store store;
    if (!store.Open(folder.File("prefs.db"))) {
        state.SkipWithError("cannot open a file-backed store");
        return;
    }
    for (int k = 0; k < 100; ++k)
        store.SetInt("Key" + std::to_string(k), k);
    const std::string key = "UnlockLevel_1";
    TimeEach(state, [&](int i) { store.SetInt(key, i); });
}
// Each repetition calls the function again with a new folder and store. Only aggregates over the
// five are printed, so p50_us appears as the mean and median of five p50 values.
BENCHMARK(BM_StoreCommittedWriteInt)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StoreCommittedWriteString(benchmark::State& state) {
    BenchFolder folder;
    Engine::Store store;
    if (!store.Open(folder.File("prefs.db"))) {
        state.SkipWithError("cannot open a file-backed store");
        return;
    }
    // The text changes every call: rewriting identical bytes is skipped by SQLite and would flatter us.
    std::string value(64, 'v');
    TimeEach(state, [&](int i) {
        const std::string digits = std::to_string(i);
        value.replace(0, digits.size(), digits);
        // Sixteen keys take turns: calls 1 and 17 both write Name1, with texts starting 1v and
        // 17v. Only leading characters are replaced, so the length stays 64.
        store.SetString("Name" + std::to_string(i % 16), value);
    });
}
BENCHMARK(BM_StoreCommittedWriteString)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StoreReadInt(benchmark::State& state) {
    BenchFolder folder;
    Engine::Store store;
    store.Open(folder.File("prefs.db"));
    for (int k = 0; k < 1000; ++k)
        store.SetInt("UnlockLevel_" + std::to_string(k), k);
    const std::string key = "UnlockLevel_500";
    // The loop reads no clock of its own, which would weigh on so short a call. DoNotOptimize
    // keeps the unused result from being compiled away.
    for (auto _ : state)
        benchmark::DoNotOptimize(store.GetInt(key, 0));
}
BENCHMARK(BM_StoreReadInt)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StoreReadMissingKey(benchmark::State& state) {
    Engine::Store store;
    store.OpenInMemory();
    for (int k = 0; k < 1000; ++k)
        store.SetInt("UnlockLevel_" + std::to_string(k), k);
    const std::string key = "NotThere";
    for (auto _ : state)
        benchmark::DoNotOptimize(store.GetInt(key, -1));
}
BENCHMARK(BM_StoreReadMissingKey)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StoreReadString(benchmark::State& state) {
    Engine::Store store;
    store.OpenInMemory();
    // At 24 characters the text exceeds the inline buffer of std::string in libstdc++ (15) and
    // libc++ (22), so a string holding it needs heap memory.
    store.SetString("PlayerName", "Somebody Longer Than SSO");
    const std::string key = "PlayerName";
    for (auto _ : state)
        benchmark::DoNotOptimize(store.GetString(key));
}
BENCHMARK(BM_StoreReadString)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
