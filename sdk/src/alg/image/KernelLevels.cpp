// Timing of the filter families at each vector level, once per process.
#include "KernelLevels.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "Detail.h"
#include "DestripeRowsAvx2.h"
#include "GuidedAvx2.h"
#include "GuidedCore.h"
#include "GuidedFused.h"
#include "foundation/Logger.h"

namespace ostrel::alg {

namespace {

// The timing plane: wide enough for the kernels' full-width loops, high enough for the
// interleaved passes at radius 5 and four sixteen-row destripe groups. Each level is run once to
// warm the caches, then kRounds times in turn with the other level; the fastest run counts.
constexpr int kW = 256, kH = 64, kRounds = 4;
// Reciprocal table entries filled for the timing: the plane's window variances stay below.
constexpr size_t kTableEntries = 1 << 14;

std::atomic<int> g_level[kKernelFamilies] = {-1, -1, -1};
std::atomic<int> g_forced[kKernelFamilies] = {-1, -1, -1};  // setKernelLevel, -1 none
std::once_flag g_once;
KernelLevelChoice g_choice;  // written once, under g_once

using Clock = std::chrono::steady_clock;

// Codes as a camera gives them: a gradient, column stripes of a few codes, noise and an edge.
void fillPlane(int16_t* codes) {
  uint32_t seed = 12345;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      seed = seed * 1664525u + 1013904223u;
      int v = 2500 + x + y / 2 + ((x * 7919) % 13) - 6 + static_cast<int>(seed >> 27) - 16;
      if (x > kW / 2 && y > kH / 3) v += 400;
      codes[y * kW + x] = static_cast<int16_t>(v);
    }
}

// Times run() at each candidate level; run(level) does one family's work at that level.
template <class Run>
void timeLevels(KernelFamily family, SimdLevel best, Run&& run) {
  const int f = static_cast<int>(family);
  double* us = g_choice.us[f];
  for (int round = 0; round <= kRounds; ++round)
    for (int level = static_cast<int>(SimdLevel::Avx2); level <= static_cast<int>(best); ++level) {
      const Clock::time_point t0 = Clock::now();
      run(static_cast<SimdLevel>(level));
      const double t = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
      if (round > 0 && (us[level] == 0 || t < us[level])) us[level] = std::max(t, 1e-3);
    }
  g_choice.level[f] = fastestLevel(us, best);
}

void timeFamilies(SimdLevel best) {
  Carver measure(nullptr);
  constexpr int r = 5, rd = DetailEngine::kRadius;
  auto layout = [](Carver& c, int16_t*& codes, int16_t*& work, int16_t*& det, int32_t*& mx, int32_t*& my,
                   int32_t*& group, uint16_t* (&tables)[3], GuidedPlanes (&planes)[2]) {
    codes = c.take<int16_t>(kW * kH);
    work = c.take<int16_t>(kW * kH);
    det = c.take<int16_t>(kW * 16);
    mx = c.take<int32_t>(2 * (kW + 2 * r));
    my = c.take<int32_t>(2 * (kH + 2 * r));
    group = c.take<int32_t>(4 * (kW + 2 * r) * 16);
    for (uint16_t*& t : tables) t = c.take<uint16_t>(kTableEntries);
    planes[0].carve(c, kW, kH, 1);
    planes[1].carve(c, kW, kH, 2);
  };
  int16_t *codes, *work, *det;
  int32_t *mx, *my, *group;
  uint16_t* tables[3];
  GuidedPlanes planes[2];
  layout(measure, codes, work, det, mx, my, group, tables, planes);
  // Not through algAlloc: a test that makes the filters' Nth allocation fail counts only theirs.
  const size_t bytes = (measure.used() + 63) & ~static_cast<size_t>(63);
  void* block = std::aligned_alloc(64, bytes);
  if (!block) return;  // no memory: the static rule stands
  std::memset(block, 0, bytes);
  Carver carve(block);
  layout(carve, codes, work, det, mx, my, group, tables, planes);
  fillPlane(codes);
  int lo = codes[0], hi = codes[0];
  for (int i = 0; i < kW * kH; ++i) lo = std::min<int>(lo, codes[i]), hi = std::max<int>(hi, codes[i]);

  // The denoise at the players' radius and strength, its output rows in place as the denoise
  // writes them.
  fillMirror(mx, kW, r, 1);
  fillMirror(my, kH, r, kW);
  const BoxPlan plan{kW, kH, r, mx, my};
  const int64_t n = (2 * r + 1) * (2 * r + 1);
  GuidedCoef coef{tables[0], static_cast<int64_t>(kTableEntries), n * n * 25};
  fillReciprocal(tables[0], kTableEntries, coef.c);
  timeLevels(KernelFamily::Guided, best, [&](SimdLevel level) {
    const SimdLevelScope scope(level);
    guidedFused(
        codes, plan, planes[0], 1, &coef,
        [&](int y, GuidedPlanes& g) {
          int16_t* row = work + y * kW;
          std::memcpy(row, codes + y * kW, sizeof(int16_t) * kW);
          if (g.columnSums) return denoiseRowColumnsAvx2(row, g.colA[0], g.colB32(0), plan);
          denoiseRowVec(row, g.accA[0], g.accB[0], kW, n, n * n);
        },
        squaresFit(r, lo, hi));
  });

  // The destripe row step at radius 5 and strength 10, sixteen rows at a time.
  DestripGroupPlan gp;
  gp.w = kW, gp.r = r, gp.w0 = 2 * r + 1, gp.c0 = (gp.w0 * 10) * (gp.w0 * 10), gp.mx = mx;
  const size_t planeSize = static_cast<size_t>(kW + 2 * r) * 16;
  gp.d = group, gp.sq = group + planeSize, gp.a = group + 2 * planeSize, gp.b = group + 3 * planeSize;
  gp.det = det;
  timeLevels(KernelFamily::Destripe, best, [&](SimdLevel level) {
    for (int y = 0; y + 16 <= kH; y += 16) {
      const int16_t* in[16];
      int16_t* out[16];
      for (int j = 0; j < 16; ++j) in[j] = codes + (y + j) * kW, out[j] = work + (y + j) * kW;
      if (level >= SimdLevel::Avx512) {
        destripRowGroupAvx512(in, gp, out);
      } else {
        destripRowGroupAvx2(in, gp, out);
        destripRowGroupAvx2(in + 8, gp, out + 8);
      }
    }
  });

  // The detail engine's two filters as the stretch runs them (scale 100, level 8), each output
  // row as it hands it on.
  int32_t* dmx = mx + kW + 2 * r;
  int32_t* dmy = my + kH + 2 * r;
  fillMirror(dmx, kW, rd, 1);
  fillMirror(dmy, kH, rd, kW);
  const BoxPlan dplan{kW, kH, rd, dmx, dmy};
  DetailEngine levels;  // only its constants
  levels.scale = 100;
  detailSetLevels(levels, 8, 0);
  constexpr int64_t dn = DetailEngine::kN, dnn = dn * dn;
  GuidedCoef dcoef[2] = {{tables[1], static_cast<int64_t>(kTableEntries), dnn * levels.eps1},
                         {tables[2], static_cast<int64_t>(kTableEntries), dnn * levels.eps2}};
  fillReciprocal(tables[1], kTableEntries, dcoef[0].c);
  fillReciprocal(tables[2], kTableEntries, dcoef[1].c);
  DetailRowArgs k;
  k.n = dn, k.nn = dnn, k.gn1 = levels.g1 / dn, k.gn2 = levels.g2 / dn, k.switchG = levels.switchG;
  k.lowest = lo, k.highest = hi;
  timeLevels(KernelFamily::Detail, best, [&](SimdLevel level) {
    const SimdLevelScope scope(level);
    guidedFused(
        codes, dplan, planes[1], 2, dcoef,
        [&](int y, GuidedPlanes& g) {
          const int16_t* v = codes + y * kW;
          if (g.columnSums)
            return detailRowColumnsAvx2(v, g.colA[0], g.colB32(0), g.colA[1], g.colB32(1), det, nullptr, dplan, k);
          detailRowVec(v, g.accA[0], g.accB[0], g.accA[1], g.accB[1], det, nullptr, kW, k);
        },
        squaresFit(rd, lo, hi));
  });
  g_choice.timed = true;
  std::free(block);
}

void choose() {
  const Clock::time_point t0 = Clock::now();
  const SimdLevel best = simdBestLevel();
  // The static rule. Filters starting on other threads meanwhile wait for the choice (g_once);
  // the timing itself never asks for a family's level.
  for (int f = 0; f < kKernelFamilies; ++f) g_choice.level[f] = best;
  // Only where the processor has two vector levels is there a choice to time.
  // Each family takes its own fastest level: with every kernel of a step under its family's
  // level, a family at AVX-512 among families at AVX2 leaves the other steps' times as they are
  // (the preview chain with destripe alone at AVX-512 measured as fast as at AVX2 throughout,
  // its destripe step 4-8 % faster).
  if (best > SimdLevel::Avx2 && !simdLevelForced()) timeFamilies(best);
  for (int f = 0; f < kKernelFamilies; ++f)
    g_level[f].store(static_cast<int>(g_choice.level[f]), std::memory_order_release);
  g_choice.totalUs = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();

  static const char* const names[] = {"scalar", "SSE2", "AVX2", "AVX-512"};
  static const char* const families[] = {"guided", "destripe", "detail"};
  char line[512];
  int used = 0;
  for (int f = 0; f < kKernelFamilies; ++f) {
    used += std::snprintf(line + used, sizeof line - used, "%s%s %s", f ? "; " : "", families[f],
                          names[static_cast<int>(g_choice.level[f])]);
    if (g_choice.timed)
      used += std::snprintf(line + used, sizeof line - used, " (AVX2 %.1f us, AVX-512 %.1f us)", g_choice.us[f][2],
                            g_choice.us[f][3]);
  }
  OSTREL_LOG("filter kernel levels %s on a %dx%d plane in %.0f us: %s", g_choice.timed ? "timed" : "by rule", kW,
             kH, g_choice.totalUs, line);
}

}  // namespace

SimdLevel fastestLevel(const double us[4], SimdLevel best) {
  int chosen = -1;
  for (int level = 0; level <= static_cast<int>(best); ++level)
    if (us[level] > 0 && (chosen < 0 || us[level] < us[chosen])) chosen = level;
  return chosen < 0 ? best : static_cast<SimdLevel>(chosen);
}

SimdLevel kernelLevel(KernelFamily family) {
  if (simdLevelForced()) return simdLevel();
  const int f = static_cast<int>(family);
  const int forced = g_forced[f].load(std::memory_order_relaxed);
  if (forced >= 0) return static_cast<SimdLevel>(forced);
  int level = g_level[f].load(std::memory_order_acquire);
  if (level < 0) {
    std::call_once(g_once, choose);
    level = g_level[f].load(std::memory_order_acquire);
  }
  return static_cast<SimdLevel>(level);
}

void setKernelLevel(KernelFamily family, SimdLevel level) {
  const int l = std::min(static_cast<int>(level), static_cast<int>(simdBestLevel()));
  g_forced[static_cast<int>(family)].store(l, std::memory_order_relaxed);
}

void clearKernelLevel(KernelFamily family) {
  g_forced[static_cast<int>(family)].store(-1, std::memory_order_relaxed);
}

const KernelLevelChoice& kernelLevelChoice() {
  std::call_once(g_once, choose);
  return g_choice;
}

}  // namespace ostrel::alg
