// A frame kept beyond its hand-over: its own head and codes (contiguous, as the SDK keeps them)
// and its own image, reused from frame to frame. Buffers grow only for a larger frame.
// SharedFrame passes one such copy on without copying it again: whoever reads it (the canvas that
// measures it, the renderer that uploads its picture) holds a reference, and its producer refills
// only a copy nobody else holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "FrameSlot.h"

class FrameCopy {
 public:
  // The largest frame taken (pixels); a head claiming more is refused.
  static constexpr size_t kMaxPixels = 4096u * 4096u;

  // Copies the frame the slot points at; false (and nothing changed) when the slot has no head
  // or codes, or its size is 0 or above kMaxPixels. The image is copied when present.
  bool assign(const FrameSlot& src) { return assign(src, true); }
  // As assign; without `picture` the image is left out (the record's image is null).
  bool assign(const FrameSlot& src, bool picture);
  // Sizes the buffers for frames of this size in advance (nothing for a size out of range).
  void reserve(int width, int height);

  TempData* record() { return &record_; }
  const TempData* record() const { return &record_; }

 private:
  std::vector<uint8_t> headAndData_;
  std::vector<uint32_t> image_;
  TempData record_{};
};

using SharedFrame = std::shared_ptr<const FrameCopy>;
