// OSTREL_BENCH_LEVEL (1 SSE2, 2 AVX2, 3 AVX-512) lowers the SDK's kernel level for a whole
// benchmark program, so a processor with AVX-512 also prints the AVX2 figures. The level in use
// is printed first; a level the processor lacks falls back to its best. Without the variable the
// filter families run at the levels the SDK timed fastest, printed per family.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "alg/common/AlgCommon.h"
#include "alg/image/KernelLevels.h"

inline void applyBenchLevel() {
  using ostrel::alg::SimdLevel;
  if (const char* v = std::getenv("OSTREL_BENCH_LEVEL"); v != nullptr && v[0] >= '0' && v[0] <= '3')
    ostrel::alg::setSimdLevel(static_cast<SimdLevel>(v[0] - '0'));
  static const char* const names[] = {"scalar", "SSE2", "AVX2", "AVX-512"};
  if (ostrel::alg::simdLevelForced()) {
    std::printf("kernel level: %s\n", names[static_cast<int>(ostrel::alg::simdLevel())]);
    return;
  }
  using ostrel::alg::KernelFamily;
  const auto& choice = ostrel::alg::kernelLevelChoice();
  auto at = [&](KernelFamily f) { return names[static_cast<int>(choice.level[static_cast<int>(f)])]; };
  std::printf("kernel level: %s; filters as timed: guided %s, destripe %s, detail %s\n",
              names[static_cast<int>(ostrel::alg::simdLevel())], at(KernelFamily::Guided),
              at(KernelFamily::Destripe), at(KernelFamily::Detail));
}
