// Destripe steps for callers that drive the filter frame by frame themselves (the preview and the
// player): refresh decision, row step, column step and subtraction, on one state.
#pragma once

#include <cstdint>

#include "ostrel/OstrelStretch.h"

namespace ostrel::alg {

// True when this frame refreshes the estimate (advances the frame counter when cadence is set).
bool destripShouldRefresh(DestripState* s, int cadence);
// Row step: the row-detail plane of the (reduced) frame. codes must have the configured size.
void destripRowStep(DestripState* s, const int16_t* codes);
// Column step: the stripe estimate from the row-detail plane.
void destripColumnStep(DestripState* s);
// Subtraction step: codes lose the estimate (saturating at the int16 limits).
void destripSubtract(DestripState* s, int16_t* codes);
// IRDestrip_Execute in one pass over the frame where it can: on a refreshing frame the row step
// runs r1 reduced rows ahead of the column step over a ring of rows, and each estimate row is
// subtracted as soon as it is known; the same codes. Also gives the lowest and highest code of
// the whole frame afterwards (lo > hi when type 0 left the frame untouched). With a cadence of one frame
// (sub_t 1) the estimate is not kept as a plane (every frame makes its own): destripSubtract then needs a
// refresh first. With `mask` (the preview's captured dark frame, width x height) each code first loses its
// mask code, as maskCodes does, in the same pass; when the result is not OSTREL_OK nothing was touched.
int destripExecuteRange(DestripState* s, int16_t* codes, int width, int height, int cadence, int* lo, int* hi,
                        const int16_t* mask = nullptr);
// codes[i] - mask[i] in 16-bit wrap-around arithmetic: the preview's mask subtraction.
void maskCodes(int16_t* codes, const int16_t* mask, int64_t n);
// Configured size and type of a state (0 when unconfigured).
int destripWidth(const DestripState* s);
int destripHeight(const DestripState* s);
int destripType(const DestripState* s);
// Reduced row count and row reduction factor.
int destripReducedRows(const DestripState* s);
int destripRowFactor(const DestripState* s);

}  // namespace ostrel::alg
