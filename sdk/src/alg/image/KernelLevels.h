// The level each filter family runs at. The families' kernels give the same integers at every
// level, so the level only changes their speed, and the wider level is not always the faster one:
// on first need the families are timed at each vector level the processor has, on a small plane,
// and each takes the level at which it is fastest.
#pragma once

#include "alg/common/AlgCommon.h"

namespace ostrel::alg {

enum class KernelFamily {
  Guided = 0,    // the denoise's guided filter: coefficient rows, window sums, output rows
  Destripe = 1,  // the destripe row groups
  Detail = 2,    // the detail engine's two guided filters and their output rows
};
constexpr int kKernelFamilies = 3;

// The level a family's kernels use now: a level forced with setSimdLevel exactly, else a level
// forced for this family alone, else the level chosen for it (timed once, on the first call
// without a forced level; thread-safe). Every step of the preview chain runs under the level of
// its family, held by a SimdLevelScope for the whole call: destripe (with the mask subtracted in
// its pass) under Destripe, the denoise under Guided, and the frame statistics, the stretch
// engine's histogram, detail layer and colouring under Detail.
SimdLevel kernelLevel(KernelFamily family);

// Forces one family's level (clamped to the processor's), the others keeping theirs, until
// clearKernelLevel: how a benchmark measures the chain with one family at another level. A level
// forced with setSimdLevel still wins.
void setKernelLevel(KernelFamily family, SimdLevel level);
void clearKernelLevel(KernelFamily family);

struct KernelLevelChoice {
  SimdLevel level[kKernelFamilies] = {};
  // Fastest run of each family at each level, in microseconds on the timing plane; 0 = not timed.
  double us[kKernelFamilies][4] = {};
  bool timed = false;  // false: a static rule chose (a single vector level, or none)
  double totalUs = 0;  // what the timing cost, set-up included
};
// The choice (made now if it was not yet). Call it with no level forced: under a forced level
// the timing cannot run the levels it compares, so the static rule (the best level) is taken.
const KernelLevelChoice& kernelLevelChoice();

// The level with the shortest time among those timed (us[level] > 0) that the processor has
// (at most `best`); `best` when none is timed.
SimdLevel fastestLevel(const double us[4], SimdLevel best);

}  // namespace ostrel::alg
