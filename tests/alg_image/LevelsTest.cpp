// Every kernel level gives the scalar reference's integers: the guided core's two passes on
// planes down to 1 x 1 (where every window is mirrored over and over), and the filters of the
// preview (denoise, destripe, detail enhancement with and without its denoise) on random frames
// of odd sizes, with each level forced in turn; and the levels the filter families take by
// themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "FrameKit.h"
#include "OstrelSDK.h"
#include "SimdGuard.h"
#include "alg/image/Denoise.h"
#include "alg/image/Destripe.h"
#include "alg/image/GuidedCore.h"
#include "alg/image/KernelLevels.h"
#include "alg/image/Stretch.h"
#include "preview/TempPreview.h"

using namespace ostrel::alg;
using namespace ostrel::test;

namespace {

struct Size {
  int w, h;
};
constexpr Size kOddSizes[] = {{1, 1}, {7, 3}, {641, 513}, {1280, 1024}};

// Random codes: a smooth field with noise of the given amplitude, a few hard edges, and
// (extremes) stretches of the int16 limits.
std::vector<int16_t> randomCodes(int w, int h, int base, int amplitude, uint32_t seed, bool extremes) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> noise(-amplitude, amplitude);
  std::vector<int16_t> c(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int v = base + noise(rng) + ((x / 37 + y / 23) % 3) * amplitude;
      if (extremes && (x * 7 + y * 3) % 101 == 0) v = (x + y) % 2 ? 32767 : -32768;
      c[static_cast<size_t>(y) * w + x] = static_cast<int16_t>(std::clamp(v, -32768, 32767));
    }
  return c;
}

// Both passes of the core on one plane, for one level; returns every plane and row they wrote.
struct CoreOut {
  std::vector<int32_t> a, b, sa;
  std::vector<int64_t> sb;
};

template <class In>
CoreOut runCore(const std::vector<In>& guide, int w, int h, int r, int filters, SimdLevel level) {
  setSimdLevel(level);
  std::vector<int32_t> mx(w + 2 * r), my(h + 2 * r);
  fillMirror(mx.data(), w, r, 1);
  fillMirror(my.data(), h, r, w);
  BoxPlan p;
  p.w = w, p.h = h, p.r = r, p.mx = mx.data(), p.my = my.data();
  const int64_t n = int64_t(2 * r + 1) * (2 * r + 1);
  // Small tables so that high variances take the formula past the table's end.
  std::vector<uint16_t> t0(4096), t1(1 << 20);
  GuidedCoef coef[2];
  fillReciprocal(t0.data(), t0.size(), n * n * 25);
  fillReciprocal(t1.data(), t1.size(), n * n * 400);
  coef[0] = {t0.data(), int64_t(t0.size()), n * n * 25};
  coef[1] = {t1.data(), int64_t(t1.size()), n * n * 400};
  GuidedPlanes g;
  Carver measure(nullptr);
  g.carve(measure, w, h, filters);
  void* block = algAllocZeroed(measure.used());
  Carver c(block);
  g.carve(c, w, h, filters);
  guidedCoefficients(guide.data(), p, g, filters, coef);
  CoreOut out;
  const size_t pixels = size_t(w) * h;
  for (int f = 0; f < filters; ++f) {
    out.a.insert(out.a.end(), g.a[f], g.a[f] + pixels);
    out.b.insert(out.b.end(), g.b[f], g.b[f] + pixels);
  }
  guidedWindowSums(p, g, filters, [&](int, GuidedPlanes& gp) {
    for (int f = 0; f < filters; ++f) {
      out.sa.insert(out.sa.end(), gp.accA[f], gp.accA[f] + w);
      out.sb.insert(out.sb.end(), gp.accB[f], gp.accB[f] + w);
    }
  });
  algFree(block);
  return out;
}

template <class In>
void expectCoreLevelsAgree(const std::vector<In>& guide, int w, int h, int r, int filters, const std::string& what) {
  const CoreOut ref = runCore(guide, w, h, r, filters, SimdLevel::Scalar);
  for (SimdLevel level : kLevels) {
    if (level == SimdLevel::Scalar) continue;
    const CoreOut got = runCore(guide, w, h, r, filters, level);
    EXPECT_TRUE(got.a == ref.a) << what << " level " << int(level);
    EXPECT_TRUE(got.b == ref.b) << what << " level " << int(level);
    EXPECT_TRUE(got.sa == ref.sa) << what << " level " << int(level);
    EXPECT_TRUE(got.sb == ref.sb) << what << " level " << int(level);
  }
}

}  // namespace

TEST(KernelLevels, GuidedCorePassesMatchTheScalarReferenceOnOddPlanes) {
  SimdGuard guard;
  for (const Size s : kOddSizes) {
    for (int r : {1, 3, 16}) {
      if (s.w * s.h > 700000 && r != 3) continue;  // the largest plane once, at the detail radius
      const std::string what = std::to_string(s.w) + "x" + std::to_string(s.h) + " r" + std::to_string(r);
      const std::vector<int16_t> codes = randomCodes(s.w, s.h, 3000, 400, s.w * 31 + r, true);
      expectCoreLevelsAgree(codes, s.w, s.h, r, 2, what + " int16");
      // Centred codes span more than 16 bits.
      std::vector<int32_t> wide(codes.size());
      for (size_t i = 0; i < codes.size(); ++i) wide[i] = codes[i] * 2 + (i % 5 == 0 ? 1 : 0);
      expectCoreLevelsAgree(wide, s.w, s.h, r, 1, what + " int32");
    }
  }
}

namespace {

std::vector<int16_t> denoiseAt(SimdLevel level, const DenoiseInfoRecord& rec, std::vector<int16_t> codes) {
  setSimdLevel(level);
  DenoiseState* s = IRDenoise_Create();
  EXPECT_EQ(IRDenoise_SetConfig(s, &rec), 0);
  EXPECT_EQ(IRDenoise_Execute(s, codes.data(), rec.width, rec.height), 0);
  IRDenoise_Free(&s);
  return codes;
}

}  // namespace

TEST(KernelLevels, DenoiseMatchesTheScalarReference) {
  SimdGuard guard;
  const Size sizes[] = {{33, 32}, {641, 513}, {1280, 1024}};
  for (const Size s : sizes) {
    for (int radius : {1, 2, 5, 16}) {
      DenoiseInfoRecord rec{};
      rec.type = 1;
      rec.width = uint16_t(s.w);
      rec.height = uint16_t(s.h);
      rec.gf_radius = uint16_t(radius);
      rec.gf_regular = int16_t(radius == 16 ? 40 : 10);
      for (int kind : {0, 1, 2, 3, 4}) {
        const bool extremes = kind == 1;
        auto codes = randomCodes(s.w, s.h, extremes ? 0 : 2500, extremes ? 9000 : 40, s.w + radius, extremes);
        if (kind == 2) {
          // Flat blocks at both ends of the code range: there a = 0 and b is the whole window
          // sum, the largest offsets the filter meets.
          for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x)
              codes[size_t(y) * s.w + x] = ((x / 40 + y / 40) % 2) ? int16_t(32767) : int16_t(-32768);
        }
        if (kind >= 3) {
          // The widest span whose centred window sums of squares still fit 32 bits: flat blocks
          // at both of its ends (the largest sums) and noise between them; kind 4 moves it as
          // high as the codes go (at most 20000), with milder noise (its windows stay in 32-bit
          // lanes), where the window sums of the codes themselves pass 2^21 for the larger windows.
          const int64_t n = int64_t(2 * radius + 1) * (2 * radius + 1);
          int reach = 0;
          while (n * (reach + 1) * (reach + 1) < (int64_t(1) << 31)) ++reach;
          const int mid = kind == 3 ? 1000 : std::min(20000, 32767 - reach);
          for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) {
              int16_t& v = codes[size_t(y) * s.w + x];
              const int cell = (x / 37 + y / 29) % 3;
              const int noise = kind == 3 ? (v - 2500) * reach / 120 : (v - 2500) * 4;
              v = int16_t(cell == 0 ? mid - reach : cell == 1 ? mid + reach : mid + noise);
            }
        }
        const auto ref = denoiseAt(SimdLevel::Scalar, rec, codes);
        for (SimdLevel level : kLevels)
          EXPECT_TRUE(denoiseAt(level, rec, codes) == ref)
              << s.w << "x" << s.h << " r" << radius << " input " << kind << " level " << int(level);
      }
    }
  }
}

namespace {

// BGRA of one frame at one level through a fresh stretch engine with detail enhancement.
std::vector<uint32_t> stretchAt(SimdLevel level, const TestFrame& f, int dde, int denoise) {
  setSimdLevel(level);
  StretchContext* c = strCreate();
  StretchCtl ctl{};
  ctl.flags = StretchCtl_DdeLevel | StretchCtl_Denoise;
  ctl.ddeLevel = uint8_t(dde);
  ctl.denoise = uint8_t(denoise);
  EXPECT_EQ(strSetCtl(c, &ctl), 0);
  std::vector<uint32_t> pal(256), out(f.codes.size());
  for (uint32_t i = 0; i < 256; ++i) pal[i] = i * 0x010101u | 0xFF000000u;
  // Two frames: the second runs on tables and planes the first laid out.
  for (int k = 0; k < 2; ++k) EXPECT_GE(strTemp2Bgra(c, f.codes.data(), &f.head, out.data(), pal.data()), 0);
  strFree(c);
  return out;
}

}  // namespace

TEST(KernelLevels, StretchAndDetailEnhancementMatchTheScalarReference) {
  SimdGuard guard;
  const Size sizes[] = {{33, 35}, {641, 513}, {1280, 1024}};
  for (const Size s : sizes) {
    for (int scale : {1, 10, 100}) {
      // The full-size frame only adds its size to what the smaller ones cover: one scale is enough.
      if (s.w == 1280 && scale != 100) continue;
      // Near 0 the codes guide as they are; far from it they are centred first (32-bit guide).
      // Base 2501: quiet patches among noisy ones, so that the second filter takes the quiet
      // windows and many registers hold lanes of both filters.
      for (int base : {2500, 20000, 2501}) {
        TestFrame f = flatFrame(s.w, s.h, 0, scale);
        f.codes = randomCodes(s.w, s.h, base, scale == 1 ? 20 : 600, s.w + scale + base, base == 20000);
        if (base == 2501)
          for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x)
              if ((x / 9 + y / 7) % 3 != 0) f.at(x, y) = int16_t(base + (x * 7 + y * 13) % 3);
        // Detail off, on, on with its denoise; and a raw frame (kind 0) with detail off.
        const int settings[][3] = {{0, 0, 2}, {8, 0, 2}, {8, 3, 2}, {0, 0, 0}};
        for (const auto& st : settings) {
          f.head.kind = uint8_t(st[2]);
          const auto ref = stretchAt(SimdLevel::Scalar, f, st[0], st[1]);
          for (SimdLevel level : kLevels)
            EXPECT_TRUE(stretchAt(level, f, st[0], st[1]) == ref)
                << s.w << "x" << s.h << " scale " << scale << " base " << base << " detail " << st[0] << " denoise "
                << st[1] << " kind " << st[2] << " level " << int(level);
        }
      }
    }
  }
}

namespace {

std::vector<int16_t> destripeAt(SimdLevel level, const DestripInfoRecord& rec, std::vector<int16_t> codes, int frames) {
  setSimdLevel(level);
  DestripState* s = IRDestrip_Create();
  EXPECT_EQ(IRDestrip_SetConfig(s, &rec), 0);
  for (int k = 0; k < frames; ++k) EXPECT_EQ(IRDestrip_Execute(s, codes.data(), rec.width, rec.height, 1), 0);
  IRDestrip_Free(&s);
  return codes;
}

}  // namespace

TEST(KernelLevels, DestripeMatchesTheScalarReference) {
  SimdGuard guard;
  const Size sizes[] = {{81, 61}, {641, 513}, {1280, 1024}};
  for (const Size s : sizes) {
    for (int type : {1, 2}) {
      DestripInfoRecord rec{};
      rec.type = uint16_t(type);
      rec.width = uint16_t(s.w);
      rec.height = uint16_t(s.h);
      rec.s0_radius = uint16_t(type == 2 ? 4 : 16);
      rec.s0_regular = 60;
      rec.s1_radius = uint16_t(type == 2 ? 8 : 1);
      rec.s1_regular = 1;
      rec.sub_y = uint16_t(type == 2 ? 1 : 3);
      rec.sub_t = 1;
      for (bool extremes : {false, true}) {
        auto codes = randomCodes(s.w, s.h, 2500, extremes ? 8000 : 30, s.w + type, extremes);
        for (int x = 0; x < s.w; ++x)
          for (int y = 0; y < s.h; ++y) codes[size_t(y) * s.w + x] = int16_t(codes[size_t(y) * s.w + x] + (x % 2 ? 9 : -9));
        const auto ref = destripeAt(SimdLevel::Scalar, rec, codes, 2);
        for (SimdLevel level : kLevels)
          EXPECT_TRUE(destripeAt(level, rec, codes, 2) == ref)
              << s.w << "x" << s.h << " type " << type << " extremes " << extremes << " level " << int(level);
      }
    }
  }
}

namespace {

// The filter chain of the live preview on one state set: destripe (refreshed as configured),
// denoise, frame statistics, stretch with detail to BGRA; either step by step through the
// exported functions or in the preview's few passes (the calls the preview makes).
struct Chain {
  DestripState* ds = IRDestrip_Create();
  DenoiseState* dn = IRDenoise_Create();
  StretchContext* sc = strCreate();
  int frames = 0;
  Chain(const DestripInfoRecord& d, const DenoiseInfoRecord& n, const StretchCtl& ctl) {
    EXPECT_EQ(IRDestrip_SetConfig(ds, &d), 0);
    EXPECT_EQ(IRDenoise_SetConfig(dn, &n), 0);
    EXPECT_EQ(strSetCtl(sc, &ctl), 0);
  }
  ~Chain() {
    IRDestrip_Free(&ds);
    IRDenoise_Free(&dn);
    strFree(sc);
  }
  // Codes filtered in place; BGRA and statistics out.
  // A captured dark frame the codes lose first (the preview's mask).
  void run(bool fused, TestFrame& f, const std::vector<int16_t>& mask, std::vector<uint32_t>& bgra,
           const std::vector<uint32_t>& pal, MtResult& r) {
    const int w = f.head.width, h = f.head.height;
    if (fused) {
      if (frames % 2 == 0) {
        ASSERT_EQ(destripeDenoise(ds, dn, f.codes.data(), w, h, 1, mask.data()), 0);
      } else {
        // The same two steps, with a look at the range destripe hands on: the frame's.
        int lo = 0, hi = 0, tlo = 0, thi = 0;
        ASSERT_EQ(destripExecuteRange(ds, f.codes.data(), w, h, 1, &lo, &hi, mask.data()), 0);
        codeRange(f.codes.data(), int64_t(w) * h, &tlo, &thi);
        ASSERT_EQ(lo, tlo);
        ASSERT_EQ(hi, thi);
        ASSERT_EQ(denoiseExecuteRange(dn, f.codes.data(), w, h, lo, hi), 0);
      }
      // The preview's statistics with the histogram in one pass; the player's colouring alone.
      const bool counted = frames % 2 == 0;
      if (counted) {
        ASSERT_GE(ostrel::sdk::previewTally(&f.head, f.codes.data(), sc, &r), 0);
      } else {
        ASSERT_GE(mtGetResult_GMO(&f.head, f.codes.data(), &r), 0);
      }
      ASSERT_EQ(stretchBgraRows(sc, f.codes.data(), &f.head, bgra.data(), pal.data(), counted), 0);
    } else {
      for (size_t i = 0; i < f.codes.size(); ++i)
        f.codes[i] = int16_t(uint16_t(f.codes[i]) - uint16_t(mask[i]));
      ASSERT_EQ(IRDestrip_Execute(ds, f.codes.data(), w, h, 1), 0);
      ASSERT_EQ(IRDenoise_Execute(dn, f.codes.data(), w, h), 0);
      ASSERT_GE(mtGetResult_GMO(&f.head, f.codes.data(), &r), 0);
      ASSERT_EQ(strTemp2Bgra(sc, f.codes.data(), &f.head, bgra.data(), pal.data()), 0);
    }
    ++frames;
  }
};

}  // namespace

// The preview's fused chain (the mask subtracted in destripe's pass) gives the codes, statistics
// and BGRA of the chain run step by step, frame after frame (the states carry over), at both
// camera sizes and every level, for the benchmark's settings, the player's defaults with the
// estimate from every row, and a reduced, every-other-frame estimate with the detail's own
// denoise, an isotherm and codes far from 0 (also on an odd size).
TEST(KernelLevels, FusedPreviewChainMatchesTheStepByStepChain) {
  SimdGuard guard;
  struct Setting {
    int type, r0, reg0, r1, reg1, subY, subT, gfRadius, gfRegular, dde, detailDenoise, iso, base;
  };
  const Setting settings[] = {{2, 4, 60, 8, 1, 1, 1, 2, 10, 8, 0, 0, 2500},
                              {2, 5, 10, 5, 10, 1, 1, 5, 5, 8, 0, 0, 2500},
                              {1, 3, 20, 2, 5, 4, 2, 3, 8, 6, 3, ColorTempType_High, 20000}};
  std::vector<uint32_t> pal(256);
  for (uint32_t i = 0; i < 256; ++i) pal[i] = i | (i << 8) | (255 - i) << 16 | 0xFF000000u;
  for (const Size s : {Size{640, 512}, Size{1280, 1024}, Size{641, 514}}) {
    std::vector<int16_t> stripe(s.w);
    for (int x = 0; x < s.w; ++x) stripe[x] = int16_t(((x * 7919) % 13) - 6);
    for (const Setting& st : settings) {
      // The reduced estimate (its last row left over at 641 x 514), the isotherm and the codes
      // far from 0 (a centred guide for the detail) add nothing the larger frame would show
      // again; the odd size takes only them.
      if ((s.w == 1280 && st.subY > 1) || (s.w == 641 && st.subY == 1)) continue;
      DestripInfoRecord d{};
      d.type = uint16_t(st.type), d.width = uint16_t(s.w), d.height = uint16_t(s.h);
      d.s0_radius = uint16_t(st.r0), d.s0_regular = uint16_t(st.reg0);
      d.s1_radius = uint16_t(st.r1), d.s1_regular = uint16_t(st.reg1);
      d.sub_y = uint16_t(st.subY), d.sub_t = uint16_t(st.subT);
      DenoiseInfoRecord n{};
      n.type = 1, n.width = uint16_t(s.w), n.height = uint16_t(s.h);
      n.gf_radius = uint16_t(st.gfRadius), n.gf_regular = uint16_t(st.gfRegular);
      StretchCtl ctl{};
      ctl.flags = StretchCtl_DdeLevel | StretchCtl_Denoise | StretchCtl_ColorTemp;
      ctl.ddeLevel = uint8_t(st.dde);
      ctl.denoise = uint8_t(st.detailDenoise);
      ctl.ct_type = uint8_t(st.iso);
      ctl.ct_temp0 = int16_t((st.base + 600) / 10);  // scale 100, offset 0: the warm body and the right side
      ctl.ct_color0 = 0xFF00FF00u;
      for (SimdLevel level : kLevels) {
        setSimdLevel(level);
        Chain steps(d, n, ctl), fused(d, n, ctl);
        for (int k = 0; k < 3; ++k) {
          // A gradient, a warm body moving from frame to frame, column stripes and fresh noise.
          TestFrame a = noiseFrame(s.w, s.h, int16_t(st.base), 25, 77 + k);
          const int cx = s.w / 4 + k * s.w / 8, cy = s.h / 2, rr = s.w / 10;
          for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) {
              const int dx = x - cx, dy = y - cy;
              int v = a.at(x, y) + x + y / 2 + stripe[x];
              if (dx * dx + dy * dy < rr * rr) v += 1200 - (dx * dx + dy * dy) / 16;
              a.at(x, y) = int16_t(v);
            }
          a.at(s.w / 2, s.h - 1) = int16_t(st.base + 3000);  // the hottest pixel on the last row
          TestFrame b = a;
          std::vector<int16_t> mask(a.codes.size());
          for (size_t i = 0; i < mask.size(); ++i) mask[i] = int16_t((i * 7) % 11) - 3;
          std::vector<uint32_t> ia(a.codes.size()), ib(a.codes.size());
          MtResult ra{}, rb{};
          steps.run(false, a, mask, ia, pal, ra);
          fused.run(true, b, mask, ib, pal, rb);
          const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h) + " destripe type " +
                                 std::to_string(st.type) + " level " + std::to_string(int(level)) +
                                 " frame " + std::to_string(k);
          ASSERT_TRUE(a.codes == b.codes) << at;
          ASSERT_EQ(std::memcmp(&ra, &rb, sizeof(ra)), 0) << at;
          ASSERT_TRUE(ia == ib) << at;
        }
      }
    }
  }
}

// Every kernel of the chain runs at its family's level, the exports one at a time as the preview's
// fused passes: with one family forced alone to each vector level, that family's steps ask for
// that level only, the other steps for their own families' chosen levels only, no kernel falls
// back to the processor's best, and the codes, statistics and pixels stay the chosen levels'.
TEST(KernelLevels, EveryKernelOfTheChainRunsAtItsFamilysLevel) {
  SimdGuard guard;
  clearSimdLevel();
  const KernelLevelChoice& c = kernelLevelChoice();
  constexpr int w = 640, h = 512;
  DestripInfoRecord d{};
  d.type = 2, d.width = w, d.height = h, d.s0_radius = 4, d.s0_regular = 60, d.s1_radius = 8, d.s1_regular = 1;
  d.sub_y = 1, d.sub_t = 1;
  DenoiseInfoRecord n{};
  n.type = 1, n.width = w, n.height = h, n.gf_radius = 2, n.gf_regular = 10;
  StretchCtl ctl{};
  ctl.flags = StretchCtl_DdeLevel;
  ctl.ddeLevel = 8;
  std::vector<uint32_t> pal(256);
  for (uint32_t i = 0; i < 256; ++i) pal[i] = i | (i << 8) | (255 - i) << 16 | 0xFF000000u;
  std::vector<int16_t> mask(size_t(w) * h);
  for (size_t i = 0; i < mask.size(); ++i) mask[i] = int16_t(i % 3);

  struct Out {
    std::vector<int16_t> codes;
    std::vector<uint32_t> bgra;
    MtResult stats;
  };
  // Runs two frames through the chain with `family` (-1 none) forced alone to `level`; checks
  // what each step asked for.
  auto chainAt = [&](int family, SimdLevel level, bool fused) {
    if (family >= 0) setKernelLevel(static_cast<KernelFamily>(family), level);
    Chain chain(d, n, ctl);
    Out out{};
    for (int k = 0; k < 2; ++k) {
      TestFrame f = noiseFrame(w, h, 2500, 25, 300 + k);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) f.at(x, y) = int16_t(f.at(x, y) + x + y / 2 + ((x * 7919) % 13) - 6);
      out.bgra.assign(f.codes.size(), 0);
      auto step = [&](const char* name, KernelFamily fam, auto&& run) {
        const SimdLevel want = int(fam) == family ? std::min(level, simdBestLevel()) : c.level[int(fam)];
        resetSimdLevelReads();
        run();
        const SimdLevelReads r = simdLevelReads();
        const std::string at = std::string(name) + (fused ? " (fused)" : "") + ", family " +
                               std::to_string(family) + " at " + std::to_string(int(level));
        EXPECT_EQ(r.unscoped, 0u) << at << ": a kernel took the processor's best level";
        EXPECT_GT(r.byLevel[int(want)], 0u) << at;
        for (int l = 0; l < 4; ++l)
          if (l != int(want)) EXPECT_EQ(r.byLevel[l], 0u) << at << ": a kernel ran at level " << l;
      };
      const int16_t* m = mask.data();
      if (fused) {
        int lo = 0, hi = 0;
        step("destripExecuteRange", KernelFamily::Destripe,
             [&] { EXPECT_EQ(destripExecuteRange(chain.ds, f.codes.data(), w, h, 1, &lo, &hi, m), 0); });
        step("denoiseExecuteRange", KernelFamily::Guided,
             [&] { EXPECT_EQ(denoiseExecuteRange(chain.dn, f.codes.data(), w, h, lo, hi), 0); });
        step("previewTally", KernelFamily::Detail,
             [&] { EXPECT_GE(ostrel::sdk::previewTally(&f.head, f.codes.data(), chain.sc, &out.stats), 0); });
        step("stretchBgraRows", KernelFamily::Detail, [&] {
          EXPECT_EQ(stretchBgraRows(chain.sc, f.codes.data(), &f.head, out.bgra.data(), pal.data(), true), 0);
        });
      } else {
        for (size_t i = 0; i < f.codes.size(); ++i) f.codes[i] = int16_t(uint16_t(f.codes[i]) - uint16_t(m[i]));
        step("IRDestrip_Execute", KernelFamily::Destripe,
             [&] { EXPECT_EQ(IRDestrip_Execute(chain.ds, f.codes.data(), w, h, 1), 0); });
        step("IRDenoise_Execute", KernelFamily::Guided,
             [&] { EXPECT_EQ(IRDenoise_Execute(chain.dn, f.codes.data(), w, h), 0); });
        step("mtGetResult_GMO", KernelFamily::Detail,
             [&] { EXPECT_GE(mtGetResult_GMO(&f.head, f.codes.data(), &out.stats), 0); });
        step("strTemp2Bgra", KernelFamily::Detail,
             [&] { EXPECT_EQ(strTemp2Bgra(chain.sc, f.codes.data(), &f.head, out.bgra.data(), pal.data()), 0); });
      }
      out.codes = f.codes;
    }
    if (family >= 0) clearKernelLevel(static_cast<KernelFamily>(family));
    return out;
  };
  for (bool fused : {false, true}) {
    const Out ref = chainAt(-1, SimdLevel::Scalar, fused);
    for (int family = 0; family < kKernelFamilies; ++family)
      for (SimdLevel level : {SimdLevel::Sse2, SimdLevel::Avx2, SimdLevel::Avx512}) {
        if (level > simdBestLevel()) continue;
        const Out got = chainAt(family, level, fused);
        const std::string at = "family " + std::to_string(family) + " at " + std::to_string(int(level));
        EXPECT_TRUE(got.codes == ref.codes) << at;
        EXPECT_TRUE(got.bgra == ref.bgra) << at;
        EXPECT_EQ(std::memcmp(&got.stats, &ref.stats, sizeof(MtResult)), 0) << at;
        EXPECT_EQ(kernelLevel(static_cast<KernelFamily>(family)), c.level[family]) << at;
      }
  }
}

// Unforced, each filter family takes the level its timing found fastest, among the vector levels
// this processor has; a forced level wins over that exactly, and the choice returns when it ends.
TEST(KernelLevels, EachFamilyTakesATimedLevelTheProcessorHasAndAForcedLevelWins) {
  SimdGuard guard;
  clearSimdLevel();
  const SimdLevel best = simdBestLevel();
  // The first filters of a process may start on several threads at once: each gets the one choice.
  SimdLevel seen[4][kKernelFamilies];
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&seen, t] {
      for (int f = 0; f < kKernelFamilies; ++f) seen[t][f] = kernelLevel(static_cast<KernelFamily>(f));
    });
  for (std::thread& t : threads) t.join();
  const KernelLevelChoice& c = kernelLevelChoice();
  for (int t = 0; t < 4; ++t)
    for (int f = 0; f < kKernelFamilies; ++f) EXPECT_EQ(seen[t][f], c.level[f]) << t << " " << f;
  EXPECT_EQ(c.timed, best == SimdLevel::Avx512);
  for (int f = 0; f < kKernelFamilies; ++f) {
    const auto family = static_cast<KernelFamily>(f);
    const int chosen = static_cast<int>(c.level[f]);
    EXPECT_LE(chosen, static_cast<int>(best)) << f;
    if (best >= SimdLevel::Avx2) EXPECT_GE(chosen, static_cast<int>(SimdLevel::Avx2)) << f;
    EXPECT_EQ(kernelLevel(family), c.level[f]) << f;
    if (c.timed) {
      // Each family its own fastest level.
      for (int level = static_cast<int>(SimdLevel::Avx2); level <= static_cast<int>(best); ++level) {
        EXPECT_GT(c.us[f][level], 0) << f << " " << level;
        EXPECT_LE(c.us[f][chosen], c.us[f][level]) << f << " " << level;
      }
    }
    for (SimdLevel level : kLevels) {
      setSimdLevel(level);
      const SimdLevel forced = std::min(level, best);
      EXPECT_EQ(kernelLevel(family), forced) << f;
      const SimdLevelScope scope(c.level[f]);  // the family's own level yields to the forced one
      EXPECT_EQ(simdLevel(), forced) << f;
    }
    clearSimdLevel();
    EXPECT_EQ(kernelLevel(family), c.level[f]) << f;
  }
  // A level forced for one family alone leaves the others theirs and yields to a forced level.
  setKernelLevel(KernelFamily::Destripe, SimdLevel::Sse2);
  EXPECT_EQ(kernelLevel(KernelFamily::Destripe), std::min(SimdLevel::Sse2, best));
  EXPECT_EQ(kernelLevel(KernelFamily::Detail), c.level[int(KernelFamily::Detail)]);
  setSimdLevel(SimdLevel::Scalar);
  EXPECT_EQ(kernelLevel(KernelFamily::Destripe), SimdLevel::Scalar);
  clearSimdLevel();
  clearKernelLevel(KernelFamily::Destripe);
  EXPECT_EQ(kernelLevel(KernelFamily::Destripe), c.level[int(KernelFamily::Destripe)]);
  {
    const SimdLevelScope scope(SimdLevel::Scalar);
    EXPECT_EQ(simdLevel(), SimdLevel::Scalar);
  }
  EXPECT_EQ(simdLevel(), best);
  // Figures that favour a level above the processor's best never make it the choice.
  const double figures[4] = {0, 0, 5.0, 1.0};
  EXPECT_EQ(fastestLevel(figures, SimdLevel::Avx2), SimdLevel::Avx2);
  EXPECT_EQ(fastestLevel(figures, SimdLevel::Avx512), SimdLevel::Avx512);
  const double none[4] = {};
  EXPECT_EQ(fastestLevel(none, SimdLevel::Sse2), SimdLevel::Sse2);
}
