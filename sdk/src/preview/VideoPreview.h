// The video and mixed previews (`VideoPreviewInput`, logged also as `MixPreview`): frames of the
// camera's video or mixed stream (preview/VideoStreamChannel), decoded into BGRA by the video
// library, drawn, called back and optionally recorded as received; a lost stream is recovered.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "OstrelFfmpeg.h"
#include "OstrelSDK.h"
#include "preview/FrameQueue.h"
#include "preview/TempPreview.h"
#include "preview/VideoStreamChannel.h"
#include "preview/WindowRender.h"

namespace ostrel::sdk {

class VideoPreviewInput {
 public:
  VideoPreviewInput() = default;
  VideoPreviewInput(const VideoPreviewInput&) = delete;
  VideoPreviewInput& operator=(const VideoPreviewInput&) = delete;
  ~VideoPreviewInput();

  // Connects to the stream port, reads the start record, sets up the decoder. dataType 3 uses
  // the settings' decoder code, 5 the software decoder. -13 on any failure.
  int open(const PreviewCamera& camera, int dataType, FrameQueue* queue, render::VideoRenderer* renderer,
           const PreviewInfo& info);
  int start();
  // Ends the worker: every wait (receive, recovery pause) ends at once.
  void stop();
  bool isWorkerThread() const { return std::this_thread::get_id() == worker_.get_id(); }
  void setPaused(bool paused) { paused_ = paused; }
  bool lost() const { return lost_.load(); }

  // Recording of the received packets: begin (a running one is ended first) -7 while lost, else
  // the video library's result; end: its result, 0 when none runs.
  int beginSave(const char* path);
  int endSave();

  std::atomic<uint64_t> delivered{0}, lostCount{0}, restoredCount{0}, recoverGiveUps{0};

 private:
  void worker();
  bool receiveOne();
  void loseConnection();
  void recover();
  bool sleepFor(int ms);

  PreviewCamera camera_;
  int dataType_ = 0;
  int width_ = 0, height_ = 0;  // the picture size of the slot, expected from every start record
  FrameQueue* queue_ = nullptr;               // owned by the slot
  render::VideoRenderer* renderer_ = nullptr;  // owned by the slot
  PreviewCallback callback_ = nullptr;
  void* userData_ = nullptr;
  H264Decoder* decoder_ = nullptr;
  PreviewFrame* lastPicture_ = nullptr;  // worker thread only: the record of the last decoded picture

  std::mutex lock_;         // recording calls against the begin and end exports
  bool recording_ = false;  // guarded by lock_

  VideoStreamChannel channel_;

  std::atomic<bool> running_{false}, paused_{false}, lost_{false};
  std::mutex sleepMutex_;
  std::condition_variable sleepCv_;
  std::thread worker_;
};

}  // namespace ostrel::sdk
