// What one progress write and one read cost on the file store, each call timed on its own so the
// median and tail can be read, next to the obvious alternative: rewrite the whole set of values
// to a temporary file, fsync it and rename it over the old one. HR_BENCH_DIR picks the disk
// (default /tmp).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"

namespace {

using Clock = std::chrono::steady_clock;

// The keys the game writes, in the proportions a session might: coins most, flags now and then.
const std::vector<std::string>& Keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k = {"coin",          "sound", "control", "quality",
                                      "selectedtruck", "level", "tut1",    "tut2"};
        for (int i = 1; i < 7; ++i) k.push_back("truck" + std::to_string(i));
        for (int i = 1; i < 10; ++i) k.push_back("levelselect" + std::to_string(i));
        return k;
    }();
    return keys;
}

class BenchDir {
  public:
    BenchDir() {
        const char* root = std::getenv("HR_BENCH_DIR");
        std::string pattern = std::string(root && *root ? root : "/tmp") + "/hr-store-bench-XXXXXX";
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed under " + pattern);
        path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

struct Medians {
    double storeWrite = 0;
    double storeRead = 0;
};
Medians g_medians;

// Per-call times in microseconds -> median, p99, p99.9 and max as counters.
double Report(benchmark::State& state, std::vector<double>& us) {
    if (us.empty()) return 0;
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us[std::min(us.size() - 1, static_cast<std::size_t>(q * us.size()))]; };
    const double median = at(0.5);
    state.counters["median_us"] = median;
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = us.back();
    return median;
}

template <typename F>
double TimeUs(F&& f) {
    auto t0 = Clock::now();
    f();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

void BM_StoreWrite(benchmark::State& state) {
    hr::Log::SetStderr(false);
    BenchDir dir;
    auto store = hr::SqliteStore::Open(dir / "progress.db");
    if (!store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    const auto& keys = Keys();
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(state.max_iterations));
    std::int32_t i = 0;
    for (auto _ : state) {
        const std::string& key = keys[static_cast<std::size_t>(i) % keys.size()];
        us.push_back(TimeUs([&] { store->SetInt(key, i); }));
        ++i;
    }
    g_medians.storeWrite = Report(state, us);
}
BENCHMARK(BM_StoreWrite)->Iterations(20000)->Unit(benchmark::kMicrosecond);

void BM_StoreRead(benchmark::State& state) {
    hr::Log::SetStderr(false);
    BenchDir dir;
    auto store = hr::SqliteStore::Open(dir / "progress.db");
    if (!store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    const auto& keys = Keys();
    // Every other key present, so both hits and absent reads are measured.
    for (std::size_t k = 0; k < keys.size(); k += 2) store->SetInt(keys[k], static_cast<std::int32_t>(k));
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(state.max_iterations));
    std::size_t i = 0;
    std::int64_t sum = 0;
    for (auto _ : state) {
        const std::string& key = keys[i++ % keys.size()];
        us.push_back(TimeUs([&] { sum += store->GetInt(key, 200); }));
    }
    benchmark::DoNotOptimize(sum);
    g_medians.storeRead = Report(state, us);
}
BENCHMARK(BM_StoreRead)->Iterations(100000)->Unit(benchmark::kMicrosecond);

// The whole set of values written out as text, as a settings file would be.
std::string Serialise(const std::map<std::string, std::int32_t>& values) {
    std::string out;
    for (const auto& [k, v] : values) out += k + "=" + std::to_string(v) + "\n";
    return out;
}

bool RewriteAndRename(const std::string& path, const std::string& bytes, bool sync) {
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    if (sync) ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    return ok && std::rename(tmp.c_str(), path.c_str()) == 0;
}

void RenameBaseline(benchmark::State& state, bool sync) {
    BenchDir dir;
    const std::string path = dir / "progress.txt";
    const auto& keys = Keys();
    std::map<std::string, std::int32_t> values;
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(state.max_iterations));
    std::int32_t i = 0;
    for (auto _ : state) {
        const std::string& key = keys[static_cast<std::size_t>(i) % keys.size()];
        bool ok = true;
        us.push_back(TimeUs([&] {
            values[key] = i;
            ok = RewriteAndRename(path, Serialise(values), sync);
        }));
        if (!ok) {
            state.SkipWithError("rewrite failed");
            break;
        }
        ++i;
    }
    const double median = Report(state, us);
    if (g_medians.storeWrite > 0) state.counters["x_store_median"] = median / g_medians.storeWrite;
}

void BM_RewriteFsyncRename(benchmark::State& state) {
    RenameBaseline(state, true);
}
BENCHMARK(BM_RewriteFsyncRename)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The same without fsync: what the file store's guarantee (survive a killed process, not a power
// cut) costs the plain way.
void BM_RewriteRename(benchmark::State& state) {
    RenameBaseline(state, false);
}
BENCHMARK(BM_RewriteRename)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
