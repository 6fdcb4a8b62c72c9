#include "alg/common/AlgCommon.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace ostrel::alg {

namespace {

SimdLevel detectBest() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl"))
    return SimdLevel::Avx512;
  if (__builtin_cpu_supports("avx2")) return SimdLevel::Avx2;
  if (__builtin_cpu_supports("sse2")) return SimdLevel::Sse2;
#endif
  return SimdLevel::Scalar;
}

std::atomic<int> g_level{-1};  // the forced level, -1 none
// The level a SimdLevelScope holds on this thread, -1 none. Read on every dispatch, so it takes
// the model that needs no call (the library's few bytes fit the space kept for late loading).
__attribute__((tls_model("initial-exec"))) thread_local int t_scopeLevel = -1;
__attribute__((tls_model("initial-exec"))) thread_local SimdLevelReads t_reads;
#if OSTREL_TEST_AIDS
std::atomic<int> g_failAfter{-1};

// False when the failure hook says this allocation fails.
bool allocationAllowed() {
  int n = g_failAfter.load(std::memory_order_relaxed);
  if (n < 0) return true;
  g_failAfter.store(n - 1, std::memory_order_relaxed);
  return n != 0;
}
#else
constexpr bool allocationAllowed() {
  return true;
}
#endif

}  // namespace

SimdLevel simdBestLevel() {
  static const SimdLevel best = detectBest();
  return best;
}

SimdLevel simdLevel() {
  int level = g_level.load(std::memory_order_relaxed);
  if (level < 0) level = t_scopeLevel;
  if (level < 0) {
    ++t_reads.unscoped;
    level = static_cast<int>(simdBestLevel());
  }
  ++t_reads.byLevel[level];
  return static_cast<SimdLevel>(level);
}

SimdLevelReads simdLevelReads() {
  return t_reads;
}

void resetSimdLevelReads() {
  t_reads = SimdLevelReads{};
}

void setSimdLevel(SimdLevel level) {
  if (static_cast<int>(level) > static_cast<int>(simdBestLevel())) level = simdBestLevel();
  g_level.store(static_cast<int>(level), std::memory_order_relaxed);
}

void clearSimdLevel() {
  g_level.store(-1, std::memory_order_relaxed);
}

bool simdLevelForced() {
  return g_level.load(std::memory_order_relaxed) >= 0;
}

SimdLevelScope::SimdLevelScope(SimdLevel level) : previous_(t_scopeLevel) {
  t_scopeLevel = std::min(static_cast<int>(level), static_cast<int>(simdBestLevel()));
}

SimdLevelScope::~SimdLevelScope() {
  t_scopeLevel = previous_;
}

void* algAlloc(size_t bytes) {
  if (!allocationAllowed()) return nullptr;
  return std::malloc(bytes ? bytes : 1);
}

void* algAllocZeroed(size_t bytes) {
  if (!allocationAllowed()) return nullptr;
  if (bytes == 0) bytes = 64;
  const size_t rounded = (bytes + 63) & ~static_cast<size_t>(63);
  void* p = std::aligned_alloc(64, rounded);
  if (p) std::memset(p, 0, rounded);
  return p;
}

void algFree(void* p) {
  std::free(p);
}

#if OSTREL_TEST_AIDS
void algFailAllocAfter(int n) {
  g_failAfter.store(n < 0 ? -1 : n, std::memory_order_relaxed);
}
#endif

}  // namespace ostrel::alg
