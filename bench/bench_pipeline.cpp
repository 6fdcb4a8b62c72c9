// The preview receiver's per-frame work with every filter on, step by step, on a looped sequence
// of camera frames at 640x512 and 1280x1024: unpack (packed frames as they arrive), mask,
// transform (mirror), destripe (refreshed every frame), denoise type 1, frame statistics, and
// stretch with detail level 8 to BGRA. Each size and kernel level runs with the benchmark's own
// filter settings and with the players' defaults (destripe radii 5 and 5, estimate from every row,
// denoise radius 5 and regularisation 5), each step by step through the exported functions and
// in the preview's fused passes (there the mask is subtracted in destripe's pass). Prints the
// processor, ms per frame per step, the total and its ratio to the goal (3 ms at 640x512, 12 ms
// at 1280x1024) and to the frame budget of the camera's peak rate (5 ms, 20 ms), and the fused
// total against the step-by-step one. A third, small size (320x256, whose planes all stay in the
// second-level cache) runs beside them: its cost per pixel, printed against the two sizes', shows
// how much of theirs is the way through memory rather than the arithmetic. Each case runs five
// times, the levels of a case in turn within each round (so the machine's drift over minutes
// falls on all levels alike): a figure is the fastest frame of all runs and the median of the runs' means, for the
// levels the SDK chose by itself (no level forced; the choice and its timing are printed first),
// AVX-512, AVX2 and SSE2. Each step's fastest time at the chosen levels is printed against the
// fastest forced level's, flagged when more than 3 % slower. On a processor with AVX-512 the
// fused chain also runs with one family at a time forced to the vector level it did not choose,
// the others at theirs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "FrameKit.h"
#include "OstrelSDK.h"
#include "alg/common/AlgCommon.h"
#include "alg/frame/Compress.h"
#include "alg/image/Denoise.h"
#include "alg/image/Destripe.h"
#include "alg/image/KernelLevels.h"
#include "alg/image/Stretch.h"
#include "preview/TempPreview.h"

using namespace ostrel::test;

namespace {

constexpr int kSequence = 16;  // frames in the looped sequence
constexpr int kRuns = 5;       // runs of each case
constexpr int kChosen = -1;    // the level argument for the SDK's own choice
// Level arguments from kOneFamily up: kOneFamily + 10 x family + level forces that family alone.
constexpr int kOneFamily = 100;
constexpr const char* kFamilies[] = {"guided", "destripe", "detail"};
constexpr const char* kLevelNames[] = {"scalar", "SSE2", "AVX2", "AVX-512"};
constexpr const char* kSteps[] = {
    "unpack", "mask", "transform", "destripe", "denoise", "statistics(+histogram fused)", "stretch+BGRA"};
constexpr int kStepCount = 7;

// A sequence of thermal-looking frames as a camera sends them: a gradient, a warm body that moves
// from frame to frame, column stripes of a few codes and fresh noise each frame (scale 100), each
// delta-packed for the wire.
std::vector<std::vector<uint8_t>> recordSequence(int w, int h, DataFrameHead& head) {
  std::vector<std::vector<uint8_t>> packed;
  std::vector<int16_t> stripe(w);
  for (int x = 0; x < w; ++x) stripe[x] = static_cast<int16_t>(((x * 7919) % 13) - 6);
  for (int n = 0; n < kSequence; ++n) {
    TestFrame f = noiseFrame(w, h, 2500, 25, 1000 + n);
    head = f.head;
    const int cx = w / 4 + n * w / (2 * kSequence), cy = h / 2, rr = w / 10;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int v = f.at(x, y) + x + y / 2 + stripe[x];
        const int dx = x - cx, dy = y - cy;
        if (dx * dx + dy * dy < rr * rr) v += 1200 - (dx * dx + dy * dy) / 16;
        f.at(x, y) = static_cast<int16_t>(v);
      }
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 2 + 64);
    const int size = Alg_Compress(f.codes.data(), w * h, out.data());
    out.resize(size > 0 ? size : 0);
    packed.push_back(std::move(out));
  }
  return packed;
}

std::vector<uint32_t> palette() {
  std::vector<uint32_t> p(256);
  for (uint32_t i = 0; i < 256; ++i) p[i] = i | (i << 8) | (255 - i) << 16 | 0xFF000000u;
  return p;
}

std::map<std::string, std::vector<double>> g_stepMs;  // "w x h" -> ms per frame per step
std::map<std::string, double> g_cpuMs;                  // "w x h" -> CPU ms per frame (all steps)
// "w x h" -> ms of each step in the fastest frame, and that frame's total: on a shared machine the
// frames that ran undisturbed.
std::map<std::string, std::vector<double>> g_fastestMs;
std::map<std::string, std::vector<double>> g_runMs;  // "w x h ..." -> each run's mean total per frame
// "w x h ..." -> each step's shortest time over all frames of all runs.
std::map<std::string, std::vector<double>> g_stepMinMs;

// CPU time of this thread: on a loaded machine it shows what the wall clock loses to other work.
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

constexpr const char* kSettingNames[] = {"bench settings", "player defaults"};
constexpr const char* kPathNames[] = {"step by step", "fused"};

// Arguments: width, height, kernel level (1 SSE2 as before the vector rework, 2 AVX2, 3 AVX-512,
// -1 none forced: the levels the SDK chose, kOneFamily + 10 x family + level: that family alone
// forced; the same results, so the runs compare the cost of the same work), filter settings (0 the
// benchmark's, 1 the players' defaults), path (0 step by step, 1 fused).
void BM_Pipeline(benchmark::State& st) {
  const int w = int(st.range(0)), h = int(st.range(1));
  const int setting = int(st.range(3));
  const bool fused = st.range(4) != 0;
  const int levelArg = int(st.range(2));
  std::string levelName = levelArg == kChosen ? "chosen" : "";
  if (levelArg == kChosen) {
    ostrel::alg::clearSimdLevel();
  } else if (levelArg >= kOneFamily) {
    ostrel::alg::clearSimdLevel();
    const int f = (levelArg - kOneFamily) / 10, l = (levelArg - kOneFamily) % 10;
    ostrel::alg::setKernelLevel(static_cast<ostrel::alg::KernelFamily>(f), static_cast<ostrel::alg::SimdLevel>(l));
    levelName = std::string(kFamilies[f]) + " at " + kLevelNames[l];
  } else {
    levelName = kLevelNames[levelArg];
    const auto level = static_cast<ostrel::alg::SimdLevel>(st.range(2));
    ostrel::alg::setSimdLevel(level);
    if (ostrel::alg::simdLevel() != level) {
      st.SkipWithError("the processor lacks this kernel level");
      return;
    }
  }
  const std::string key = std::to_string(w) + "x" + std::to_string(h) + " " + levelName + ", " +
                          kSettingNames[setting] + ", " + kPathNames[fused];
  DataFrameHead head{};
  const auto packed = recordSequence(w, h, head);
  for (const auto& p : packed)
    if (p.empty()) {
      st.SkipWithError("a frame did not pack");
      return;
    }
  const size_t pixels = static_cast<size_t>(w) * h;
  std::vector<int16_t> codes(pixels), scratch(pixels), mask(pixels, 0);
  std::vector<uint32_t> bgra(pixels);
  const std::vector<uint32_t> pal = palette();
  for (size_t i = 0; i < pixels; ++i) mask[i] = static_cast<int16_t>(i % 3);  // a captured dark frame
  // The fused path subtracts the mask in destripe's pass, after the mirror: with the mask mirrored
  // once (a mirror only moves codes, so mirror(codes - mask) = mirror(codes) - mirror(mask)).
  std::vector<int16_t> mirroredMask = mask;
  {
    DataFrameHead mh = head;
    mh.width = static_cast<uint16_t>(w);
    mh.height = static_cast<uint16_t>(h);
    Alg_Transform(&mh, mirroredMask.data(), scratch.data(), 4);
  }

  DestripState* ds = IRDestrip_Create();
  DestripInfoRecord dr{};
  dr.type = 2;
  dr.width = static_cast<uint16_t>(w);
  dr.height = static_cast<uint16_t>(h);
  dr.s0_radius = 4;
  dr.s0_regular = 60;
  dr.s1_radius = 8;
  dr.s1_regular = 1;
  dr.sub_y = 1;
  dr.sub_t = 1;
  DenoiseState* dn = IRDenoise_Create();
  DenoiseInfoRecord nr{};
  nr.type = 1;
  nr.width = static_cast<uint16_t>(w);
  nr.height = static_cast<uint16_t>(h);
  nr.gf_radius = 2;
  nr.gf_regular = 10;
  if (setting == 1) {
    dr.s0_radius = 5;
    dr.s0_regular = 10;
    dr.s1_radius = 5;
    dr.s1_regular = 10;
    nr.gf_radius = 5;
    nr.gf_regular = 5;
  }
  StretchContext* sc = strCreate();
  StretchCtl ctl{};
  ctl.flags = StretchCtl_DdeLevel;
  ctl.ddeLevel = 8;
  if (IRDestrip_SetConfig(ds, &dr) != 0 || IRDenoise_SetConfig(dn, &nr) != 0 || !sc || strSetCtl(sc, &ctl) != 0) {
    st.SkipWithError("a filter did not configure");
    return;
  }

  using Clock = std::chrono::steady_clock;
  double sum[kStepCount] = {};
  double stepMin[kStepCount];
  std::fill(stepMin, stepMin + kStepCount, 1e300);
  double fastest[kStepCount + 1] = {};
  fastest[kStepCount] = 1e300;
  double cpu = 0;
  long frames = 0, failures = 0;
  uint32_t n = 0;
  auto frame = [&](bool timed) {
    Clock::time_point t[kStepCount + 1];
    DataFrameHead fh = head;
    const auto& p = packed[n++ % kSequence];
    const double cpu0 = threadCpuMs();
    t[0] = Clock::now();
    failures += ostrel::alg::uncompressBounded(p.data(), p.size(), codes.data(), pixels) != 0;
    t[1] = Clock::now();
    if (!fused)
      for (size_t i = 0; i < pixels; ++i)
        codes[i] = static_cast<int16_t>(static_cast<uint16_t>(codes[i]) - static_cast<uint16_t>(mask[i]));
    t[2] = Clock::now();
    failures += Alg_Transform(&fh, codes.data(), scratch.data(), 4) != 0;
    t[3] = Clock::now();
    MtResult r{};
    if (fused) {
      // The preview's calls: the mask and destripe in one pass handing on the code range, denoise
      // in one pass, statistics and histogram in one pass, detail and colour in one pass.
      int lo = 0, hi = 0;
      failures +=
          ostrel::alg::destripExecuteRange(ds, codes.data(), w, h, 1, &lo, &hi, mirroredMask.data()) != 0;
      t[4] = Clock::now();
      failures += ostrel::alg::denoiseExecuteRange(dn, codes.data(), w, h, lo, hi) != 0;
      t[5] = Clock::now();
      failures += ostrel::sdk::previewTally(&fh, codes.data(), sc, &r) < 0;
      t[6] = Clock::now();
      failures += ostrel::alg::stretchBgraRows(sc, codes.data(), &fh, bgra.data(), pal.data(), true) < 0;
      t[7] = Clock::now();
    } else {
      failures += IRDestrip_Execute(ds, codes.data(), w, h, 1) != 0;
      t[4] = Clock::now();
      failures += IRDenoise_Execute(dn, codes.data(), w, h) != 0;
      t[5] = Clock::now();
      failures += mtGetResult_GMO(&fh, codes.data(), &r) < 0;
      t[6] = Clock::now();
      failures += strTemp2Bgra(sc, codes.data(), &fh, bgra.data(), pal.data()) < 0;
      t[7] = Clock::now();
    }
    const double cpu1 = threadCpuMs();
    benchmark::DoNotOptimize(bgra.data());
    if (!timed) return;
    cpu += cpu1 - cpu0;
    double step[kStepCount], total = 0;
    for (int s = 0; s < kStepCount; ++s) {
      step[s] = std::chrono::duration<double, std::milli>(t[s + 1] - t[s]).count();
      sum[s] += step[s];
      stepMin[s] = std::min(stepMin[s], step[s]);
      total += step[s];
    }
    if (total < fastest[kStepCount]) {
      std::copy(step, step + kStepCount, fastest);
      fastest[kStepCount] = total;
    }
    ++frames;
  };
  for (int i = 0; i < 2 * kSequence; ++i) frame(false);  // tables, layouts and caches settle
  for (auto _ : st) frame(true);
  if (failures) st.SkipWithError("a step failed");
  std::vector<double>& ms = g_stepMs[key];
  ms.assign(kStepCount, 0.0);
  g_cpuMs[key] = cpu / double(frames ? frames : 1);
  std::vector<double>& best = g_fastestMs[key];
  if (best.empty() || fastest[kStepCount] < best[kStepCount]) best.assign(fastest, fastest + kStepCount + 1);
  std::vector<double>& mins = g_stepMinMs[key];
  if (mins.empty()) mins.assign(kStepCount, 1e300);
  for (int s = 0; s < kStepCount; ++s) mins[s] = std::min(mins[s], stepMin[s]);
  double mean = 0;
  for (int s = 0; s < kStepCount; ++s) {
    ms[s] = sum[s] / double(frames ? frames : 1);
    mean += ms[s];
    st.counters[kSteps[s]] = ms[s];
  }
  g_runMs[key].push_back(mean);
  IRDestrip_Free(&ds);
  IRDenoise_Free(&dn);
  strFree(sc);
  ostrel::alg::clearSimdLevel();
  for (int f = 0; f < ostrel::alg::kKernelFamilies; ++f)
    ostrel::alg::clearKernelLevel(static_cast<ostrel::alg::KernelFamily>(f));
}

void registerRun(int w, int h, int level, int setting, int path) {
  benchmark::RegisterBenchmark("BM_Pipeline", BM_Pipeline)
      ->Args({w, h, level, setting, path})
      ->Iterations(std::max(16, 64 * 1024 * 1024 / (w * h)))  // fixed, so each run is one call
      ->Unit(benchmark::kMillisecond);
}

// The one-family runs force each family to the vector level the choice did not give it.
std::vector<int> oneFamilyLevels(const ostrel::alg::KernelLevelChoice& c) {
  std::vector<int> args;
  if (ostrel::alg::simdBestLevel() < ostrel::alg::SimdLevel::Avx512) return args;
  for (int f = 0; f < ostrel::alg::kKernelFamilies; ++f) {
    const int other = c.level[f] == ostrel::alg::SimdLevel::Avx512 ? 2 : 3;
    args.push_back(kOneFamily + 10 * f + other);
  }
  return args;
}

// Round by round, each case at every level in turn.
void registerRuns(const ostrel::alg::KernelLevelChoice& c) {
  for (int run = 0; run < kRuns; ++run)
    for (int setting : {0, 1})
      for (const auto& [w, h] : {std::pair{320, 256}, std::pair{640, 512}, std::pair{1280, 1024}})
        for (int path : {0, 1}) {
          for (int level : {kChosen, 3, 2, 1}) registerRun(w, h, level, setting, path);
          if (path == 1 && w >= 640)
            for (int level : oneFamilyLevels(c)) registerRun(w, h, level, setting, path);
        }
}

std::string cpuModel() {
  FILE* f = std::fopen("/proc/cpuinfo", "r");
  if (!f) return "unknown";
  char line[512];
  std::string model = "unknown";
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, "model name", 10) != 0) continue;
    const char* colon = std::strchr(line, ':');
    if (!colon) continue;
    model = colon + 1;
    while (!model.empty() && (model.front() == ' ' || model.front() == '\t')) model.erase(model.begin());
    while (!model.empty() && (model.back() == '\n' || model.back() == ' ')) model.pop_back();
    break;
  }
  std::fclose(f);
  return model;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

}  // namespace

int main(int argc, char** argv) {
  // The SDK's own choice, made with no level forced, as its log line gives it.
  ostrel::alg::clearSimdLevel();
  const ostrel::alg::KernelLevelChoice& choice = ostrel::alg::kernelLevelChoice();
  registerRuns(choice);
  benchmark::Initialize(&argc, argv);
  std::printf("processor: %s\n", cpuModel().c_str());
  std::printf("kernel levels chosen by the SDK (%s, %.0f us):", choice.timed ? "timed" : "by rule", choice.totalUs);
  for (int f = 0; f < ostrel::alg::kKernelFamilies; ++f)
    std::printf(" %s %s (AVX2 %.1f us, AVX-512 %.1f us)%s", kFamilies[f], kLevelNames[static_cast<int>(choice.level[f])],
                choice.us[f][2], choice.us[f][3], f + 1 < ostrel::alg::kKernelFamilies ? "," : "\n");
  benchmark::RunSpecifiedBenchmarks();
  std::printf("processor: %s\n", cpuModel().c_str());
  // Frame budget at the camera's peak rate, and the goal the whole chain is held to.
  static const char* const levels[] = {"chosen", "AVX-512", "AVX2", "SSE2"};
  for (const char* level : levels)
    for (const char* setting : kSettingNames)
      for (const auto& [size, budget, goal] :
           {std::tuple{"640x512", 5.0, 3.0}, std::tuple{"1280x1024", 20.0, 12.0}}) {
        double totals[2] = {};
        bool both = true;
        for (int path = 0; path < 2; ++path) {
          const std::string key = std::string(size) + " " + level + ", " + setting + ", " + kPathNames[path];
          auto it = g_stepMs.find(key);
          if (it == g_stepMs.end()) {
            both = false;
            continue;
          }
          double total = 0;
          std::printf("%s:", key.c_str());
          for (int s = 0; s < kStepCount; ++s) {
            std::printf(" %s %.3f ms", kSteps[s], it->second[s]);
            total += it->second[s];
          }
          totals[path] = total;
          std::printf(
              "\n%s: total %.3f ms per frame = %.2f of the %.0f ms goal, %.2f of the %.0f ms frame budget "
              "(CPU time %.3f ms per frame)\n",
              key.c_str(), total, total / goal, goal, total / budget, budget, g_cpuMs[key]);
          const std::vector<double>& f = g_fastestMs[key];
          std::printf("%s fastest frame:", key.c_str());
          for (int s = 0; s < kStepCount; ++s) std::printf(" %s %.3f ms", kSteps[s], f[s]);
          std::printf(", total %.3f ms\n", f[kStepCount]);
          const std::vector<double>& runs = g_runMs[key];
          std::printf("%s: fastest frame %.3f ms, median of %zu runs %.3f ms (%.2f of the goal; runs", key.c_str(),
                      f[kStepCount], runs.size(), median(runs), median(runs) / goal);
          for (double r : runs) std::printf(" %.3f", r);
          std::printf(")\n");
        }
        if (both)
          std::printf("%s %s, %s: fused %.3f ms against step by step %.3f ms per frame (%.2f)\n", size, level,
                      setting, totals[1], totals[0], totals[1] / totals[0]);
      }
  // The fused path, the figures the goal is held to, side by side.
  for (const char* setting : kSettingNames)
    for (const char* size : {"640x512", "1280x1024"}) {
      std::string line;
      for (const char* level : levels) {
        const std::string key = std::string(size) + " " + level + ", " + setting + ", fused";
        if (!g_runMs.count(key)) continue;
        char part[160];
        std::snprintf(part, sizeof part, "%s%s %.3f / %.3f", line.empty() ? "" : ", ", level,
                      g_fastestMs[key][kStepCount], median(g_runMs[key]));
        line += part;
      }
      if (!line.empty())
        std::printf("fused, %s, %s, ms fastest frame / median of %d runs: %s\n", size, setting, kRuns, line.c_str());
    }
  // The fused chain with one family at the level it did not choose, against the chosen levels.
  for (const char* setting : kSettingNames)
    for (const char* size : {"640x512", "1280x1024"}) {
      const std::string chosen = std::string(size) + " chosen, " + setting + ", fused";
      if (!g_runMs.count(chosen)) continue;
      for (int arg : oneFamilyLevels(choice)) {
        const int f = (arg - kOneFamily) / 10, l = (arg - kOneFamily) % 10;
        const std::string name = std::string(kFamilies[f]) + " at " + kLevelNames[l];
        const std::string key = std::string(size) + " " + name + ", " + setting + ", fused";
        if (!g_runMs.count(key)) continue;
        const double a = g_fastestMs[key][kStepCount], b = g_fastestMs[chosen][kStepCount];
        const double ma = median(g_runMs[key]), mb = median(g_runMs[chosen]);
        std::printf(
            "fused, %s, %s, %s, the others chosen: fastest frame %.3f ms, median of %d runs %.3f ms; against the "
            "chosen levels %.3f / %.3f ms: %+.1f %% / %+.1f %%; each step's fastest:",
            size, setting, name.c_str(), a, kRuns, ma, b, mb, 100 * (a / b - 1), 100 * (ma / mb - 1));
        for (int s = 0; s < kStepCount; ++s)
          std::printf(" %s %.3f ms (chosen %.3f)", kSteps[s], g_stepMinMs[key][s], g_stepMinMs[chosen][s]);
        std::printf("\n");
      }
    }
  // Each step at the chosen levels against the fastest forced level (each step's shortest time in
  // all frames of the five runs): a step more than 3 % slower runs some kernel at a level that
  // does not suit it.
  int slower = 0;
  for (const char* setting : kSettingNames)
    for (const char* size : {"320x256", "640x512", "1280x1024"})
      for (const char* path : kPathNames) {
        const std::string tail = std::string(", ") + setting + ", " + path;
        const auto chosen = g_stepMinMs.find(std::string(size) + " chosen" + tail);
        if (chosen == g_stepMinMs.end()) continue;
        for (int s = 0; s < kStepCount; ++s) {
          double best = 1e300;
          const char* bestLevel = nullptr;
          for (const char* level : {"AVX-512", "AVX2", "SSE2"}) {
            const auto it = g_stepMinMs.find(std::string(size) + " " + level + tail);
            if (it != g_stepMinMs.end() && it->second[s] < best) best = it->second[s], bestLevel = level;
          }
          if (!bestLevel) continue;
          const double ratio = chosen->second[s] / best;
          // Steps of a few tens of microseconds (unpack, mirror) move by more than 3 % with the
          // cache's state from run to run: a difference under 10 us is not judged.
          const bool flag = ratio > 1.03 && chosen->second[s] - best > 0.010;
          slower += flag;
          std::printf("step %s, %s%s: chosen %.3f ms, fastest forced %s %.3f ms (%+.1f %%)%s\n", kSteps[s], size,
                      tail.c_str(), chosen->second[s], bestLevel, best, 100 * (ratio - 1),
                      flag ? "  SLOWER THAN 3 %" : "");
        }
      }
  std::printf("steps at the chosen levels more than 3 %% slower than the fastest forced level: %d\n", slower);
  // Nanoseconds per pixel of each step of the fused path, the planes in cache (320x256) and not.
  for (const char* level : levels)
    for (const char* setting : kSettingNames) {
      const std::pair<const char*, double> sizes[] = {
          {"320x256", 320.0 * 256}, {"640x512", 640.0 * 512}, {"1280x1024", 1280.0 * 1024}};
      bool all = true;
      for (const auto& [size, pixels] : sizes)
        all = all && g_stepMs.count(std::string(size) + " " + level + ", " + setting + ", fused");
      if (!all) continue;
      std::printf("%s, %s, fused, ns per pixel (320x256 / 640x512 / 1280x1024):", level, setting);
      double totals[3] = {};
      for (int s = 0; s < kStepCount; ++s) {
        std::printf(" %s", kSteps[s]);
        for (int k = 0; k < 3; ++k) {
          const double ns = g_stepMs[std::string(sizes[k].first) + " " + level + ", " + setting + ", fused"][s] *
                            1e6 / sizes[k].second;
          totals[k] += ns;
          std::printf("%s%.2f", k ? "/" : " ", ns);
        }
      }
      std::printf(", total %.2f/%.2f/%.2f\n", totals[0], totals[1], totals[2]);
    }
  benchmark::Shutdown();
  return 0;
}
