// Denoise for callers that already know the frame's code range, and the destripe-denoise chain.
#pragma once

#include <cstdint>

#include "ostrel/OstrelStretch.h"

namespace ostrel::alg {

// IRDenoise_Execute with the frame's lowest and highest code given (as destripExecuteRange
// leaves them), which saves it a pass over the frame; the same codes.
int denoiseExecuteRange(DenoiseState* s, int16_t* codes, int width, int height, int lo, int hi);

// The filter chain of the preview and the player on one frame of codes in place: destripe (the
// estimate made and subtracted in one pass, refreshed by `cadence` as IRDestrip_Execute does)
// then denoise, each one pass over the frame; either state may be null. The codes
// IRDestrip_Execute followed by IRDenoise_Execute give; returns the denoise's result (0 without).
// With `mask` the codes lose the mask first (maskCodes), in destripe's pass where it runs.
int destripeDenoise(DestripState* destrip, DenoiseState* denoise, int16_t* codes, int width, int height,
                    int cadence, const int16_t* mask = nullptr);

}  // namespace ostrel::alg
