// The RTSP preview (`RtspPreviewInput`): any RTSP source read and decoded through the video
// library, drawn, called back, recorded as received or snapshot as PNG; no login, no camera
// channel of the SDK's own.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "OstrelFfmpeg.h"
#include "OstrelSDK.h"
#include "preview/FrameQueue.h"
#include "preview/WindowRender.h"

namespace ostrel::sdk {

// The caller's RTSP request as it lies in memory (268 bytes): URL text in the first 256, the open
// options at 256, the plane request at 258.
struct RtspRequest {
  std::string url;
  uint32_t options = 0;
  bool wantPlane = false;
};

class RtspPreviewInput {
 public:
  RtspPreviewInput() = default;
  RtspPreviewInput(const RtspPreviewInput&) = delete;
  RtspPreviewInput& operator=(const RtspPreviewInput&) = delete;
  ~RtspPreviewInput();

  // Opens the stream, builds the snapshot buffer, the 8-record store and the renderer (a window
  // when given). -13 on any failure (everything made is released).
  int open(const RtspRequest& request, uint32_t decoderCode, const PreviewInfo& info);
  int start();
  void stop();
  bool isWorkerThread() const { return std::this_thread::get_id() == worker_.get_id(); }
  void setPaused(bool paused) { paused_ = paused; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Type 3 begin: 0 or the library's result, -1 when already recording. End: -7 when not
  // recording, else the library's result. Snapshot: -7 before the first picture, 0 or -1.
  int beginSave(const char* path);
  int endSave();
  int snapshot(const char* path);

  std::atomic<uint64_t> delivered{0}, failures{0};

 private:
  void worker();
  bool sleepFor(int ms);

  RtspStream* stream_ = nullptr;
  int width_ = 0, height_ = 0;
  bool wantPlane_ = false;
  FrameQueue* queue_ = nullptr;
  render::VideoRenderer renderer_;
  PreviewCallback callback_ = nullptr;
  void* userData_ = nullptr;
  std::vector<uint8_t> snapshot_;  // 8 x pixels: the picture copy, then PNG scratch

  std::mutex lock_;
  int recordState_ = 0;                   // guarded by lock_: 0 idle, 2 recording
  const PreviewFrame* lastDelivered_ = nullptr;  // guarded by lock_

  std::atomic<bool> running_{false}, paused_{false};
  std::mutex sleepMutex_;
  std::condition_variable sleepCv_;
  std::thread worker_;
};

}  // namespace ostrel::sdk
