// Whole-frame scan of mtGetResult_GMO in its two forms, for tests and benchmarks.
#pragma once

#include <cstdint>

#include "ostrel/OstrelAlgFrame.h"

namespace ostrel::alg {

struct GmoScan {
  int maxCode, minCode;
  int maxX, maxY, minX, minY;
  int meanCode;  // sum / pixels, truncated toward zero
};

void gmoScanScalar(const int16_t* codes, int w, int h, GmoScan* out);
void gmoScanVector(const int16_t* codes, int w, int h, GmoScan* out);

// The same scan fed a band of rows at a time, top to bottom, so it can share a pass over the frame
// with other work; finish() gives what either form gives for the whole frame.
struct GmoRows {
  int max = 0, min = 0;
  int64_t sum = 0;
  int maxRow = -1, minRow = -1;  // first row holding the largest / smallest code so far
  void add(const int16_t* rows, int w, int y0, int count);
  void finish(const int16_t* codes, int w, int h, GmoScan* out) const;
};

// mtGetResult_GMO's result from a finished scan of the frame's codes.
int gmoResult(const DataFrameHead* head, const int16_t* codes, const GmoScan& g, MtResult* result);

}  // namespace ostrel::alg
