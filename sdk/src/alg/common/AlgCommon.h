// What every algorithm folder shares: the kernel level switch and heap allocation with the
// failure hook that lets tests make one allocation fail. One convention for all of sdk/src/alg.
#pragma once

#include <cstddef>

namespace ostrel::alg {

// ---- Kernel level ------------------------------------------------------------------------
// Every vector kernel has a scalar reference and gives bit-identical results. Kernels that have
// an SSE2 form only use it from level Sse2 up. Avx512 (F, BW, DQ, VL) adds eight-lane forms of
// the guided filters' kernels; everything else runs its AVX2 form there.
enum class SimdLevel { Scalar = 0, Sse2 = 1, Avx2 = 2, Avx512 = 3 };

// The level kernels use now: a level forced with setSimdLevel, else the level a SimdLevelScope
// holds on this thread, else the best the processor supports.
SimdLevel simdLevel();
// The best level this processor supports.
SimdLevel simdBestLevel();
// Forces a level (clamped to what the processor supports) on every thread until
// clearSimdLevel; for tests and benchmarks.
void setSimdLevel(SimdLevel level);
// Ends a forced level: the kernels take their own levels again.
void clearSimdLevel();
// Whether setSimdLevel forced a level.
bool simdLevelForced();

// Holds a level for the kernels this thread runs until the scope ends (scopes nest): how a
// kernel family takes the level chosen for it. A forced level still wins.
class SimdLevelScope {
 public:
  explicit SimdLevelScope(SimdLevel level);
  ~SimdLevelScope();
  SimdLevelScope(const SimdLevelScope&) = delete;
  SimdLevelScope& operator=(const SimdLevelScope&) = delete;

 private:
  int previous_;
};

// Test hook: how often kernels on this thread asked for the level, by the level they were given,
// and how many of those asks found neither a forced level nor a scope and so took the
// processor's best (a kernel that does not follow its family's level).
struct SimdLevelReads {
  unsigned long long byLevel[4] = {};
  unsigned long long unscoped = 0;
};
SimdLevelReads simdLevelReads();
void resetSimdLevelReads();

// ---- Allocation --------------------------------------------------------------------------
// Every heap block of the algorithms comes from one of these and goes back with algFree (or
// std::free, which is the same).
// Malloc semantics (contents undefined); never null for a 0-byte request unless made to fail.
void* algAlloc(size_t bytes);
// Zeroed, 64-byte aligned, the size rounded up to a multiple of 64; null on failure.
void* algAllocZeroed(size_t bytes);
void algFree(void* p);
// Test hook: the allocation after `n` more successful ones fails (n = 0: the next one), once;
// -1 disarms. Not meant for concurrent arming: tests only. Defined only in builds with the test
// aids (OSTREL_TEST_AIDS): a user's build never fails an allocation on purpose.
void algFailAllocAfter(int n);

}  // namespace ostrel::alg
