// Denoise for callers that already know the frame's code range (the preview's filter chain).
#pragma once

#include <cstdint>

#include "ostrel/OstrelStretch.h"

namespace ostrel::alg {

// IRDenoise_Execute with the frame's lowest and highest code given (as destripExecuteRange
// leaves them), which saves it a pass over the frame; the same codes.
int denoiseExecuteRange(DenoiseState* s, int16_t* codes, int width, int height, int lo, int hi);

}  // namespace ostrel::alg
