// links: trevanta_platform_storage
// The cost of the end-of-frame commit when a frame wrote 200 keys of mixed
// types (about what a full local save writes), and of Save, which also waits
// for the disk; and of a battle frame's commit, where one float changed (the
// play time), folds into the database included.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/storage/preference_store.h"
#include "platform/testing/temp_dir.h"

namespace {

constexpr int kKeys = 200;

void WriteFrame(PreferenceStore& store, const std::vector<std::string>& keys, int64_t n) {
    for (int i = 0; i < kKeys; ++i) {
        const std::string& k = keys[static_cast<size_t>(i)];
        switch (i % 6) {
            case 0:
                store.SetInt(k, static_cast<int32_t>(n + i));
                break;
            case 1:
                store.SetLong(k, n * 1000003 + i);
                break;
            case 2:
                store.SetFloat(k, static_cast<float>(n) * 0.5f);
                break;
            case 3:
                store.SetDouble(k, static_cast<double>(n) / 3.0);
                break;
            case 4:
                store.SetBool(k, (n + i) % 2 == 0);
                break;
            default:
                store.SetString(k, "1,2,3,4,5,6,7,8,9,10,11,12," + std::to_string(n));
                break;
        }
    }
}

template <bool durable>
void BM_Commit200Keys(benchmark::State& state) {
    TempDir dir;
    PreferenceStore store(dir.path());
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) keys.push_back("SaveField" + std::to_string(i));
    int64_t n = 0;
    for (auto _ : state) {
        WriteFrame(store, keys, ++n);
        const bool ok = durable ? store.Save() : store.Commit();
        if (!ok) {
            state.SkipWithError("commit failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}

void BM_FrameCommitOneFloat(benchmark::State& state) {
    TempDir dir;
    PreferenceStore store(dir.path());
    // The rest of a save, as the battle finds it.
    for (int i = 0; i < kKeys; ++i) store.SetInt("SaveField" + std::to_string(i), i);
    if (!store.Save()) state.SkipWithError("save failed");
    float playTime = 0.0f;
    for (auto _ : state) {
        playTime += 1.0f / 60.0f;
        store.SetFloat("questCompletion3", playTime);
        if (!store.Commit()) {
            state.SkipWithError("commit failed");
            break;
        }
    }
}

}  // namespace

BENCHMARK(BM_FrameCommitOneFloat)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Commit200Keys<false>)
    ->Name("BM_FrameCommit200MixedKeys")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Commit200Keys<true>)->Name("BM_Save200MixedKeys")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
