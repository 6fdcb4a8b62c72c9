#include "preview/VideoPreview.h"

#include <chrono>
#include <cstring>

#include "foundation/Logger.h"
#include "frame/SdkState.h"

namespace ostrel::sdk {

namespace {
constexpr int kRecoverIntervalMs = 1000;
constexpr int kRecoverTries = 10;  // connected but unusable attempts before the recovery starts over
}  // namespace

VideoPreviewInput::~VideoPreviewInput() {
  stop();
  {
    std::lock_guard<std::mutex> lk(lock_);
    if (recording_) H264Dec_EndSave(decoder_);
    recording_ = false;
  }
  H264Dec_Free(&decoder_);
  channel_.disconnect();
}

int VideoPreviewInput::open(const PreviewCamera& camera, int dataType, FrameQueue* queue,
                            render::VideoRenderer* renderer, const PreviewInfo& info) {
  camera_ = camera;
  dataType_ = dataType;
  queue_ = queue;
  renderer_ = renderer;
  callback_ = info.callback;
  userData_ = info.userData;
  width_ = queue->width;
  height_ = queue->height;
  auto* start = static_cast<uint8_t*>(queue_->at(queue_->write)->extra);
  channel_.setDataType(dataType);
  if (channel_.connect(camera_.ip, camera_.port, start, true) != 0) return OSTREL_E_WORKER;
  const uint32_t codec = dataType == PREVIEW_VIDEO ? static_cast<uint32_t>(sdkConfig().decoder) : 0;
  H264DecConfig cfg = decoderSetupFromStart(start, codec, width_, height_);
  decoder_ = H264Dec_Create();
  if (!decoder_ || H264Dec_SetConfig(decoder_, &cfg) < 0) {
    H264Dec_Free(&decoder_);
    channel_.disconnect();
    return OSTREL_E_WORKER;
  }
  return 0;
}

int VideoPreviewInput::start() {
  running_ = true;
  try {
    worker_ = std::thread([this] { worker(); });
  } catch (...) {
    running_ = false;
    return OSTREL_E_WORKER;
  }
  return 0;
}

void VideoPreviewInput::stop() {
  running_ = false;
  {
    std::lock_guard<std::mutex> lk(sleepMutex_);
    sleepCv_.notify_all();
  }
  channel_.shutdown();
  if (worker_.joinable()) worker_.join();
}

bool VideoPreviewInput::sleepFor(int ms) {
  std::unique_lock<std::mutex> lk(sleepMutex_);
  return !sleepCv_.wait_for(lk, std::chrono::milliseconds(ms), [&] { return !running_.load(); });
}

int VideoPreviewInput::beginSave(const char* path) {
  std::lock_guard<std::mutex> lk(lock_);
  if (lost_) return OSTREL_E_STATE;
  if (recording_) H264Dec_EndSave(decoder_);
  recording_ = false;
  int rc = H264Dec_BeginSave(decoder_, path);
  recording_ = rc == 0;
  return rc;
}

int VideoPreviewInput::endSave() {
  std::lock_guard<std::mutex> lk(lock_);
  if (!recording_) return 0;
  recording_ = false;
  return H264Dec_EndSave(decoder_);
}

void VideoPreviewInput::loseConnection() {
  channel_.disconnect();
  lost_ = true;
  if (running_ && callback_) {
    ++lostCount;
    callback_(OSTREL_E_CONN_LOST, nullptr, userData_);
  }
}

// A fresh socket for every attempt: a socket whose connect failed, or one connected to a camera
// that sent an unusable start record, cannot be connected again.
void VideoPreviewInput::recover() {
  int tries = 0;
  uint8_t start[kH264StartSize];
  while (running_) {
    if (!sleepFor(kRecoverIntervalMs)) break;
    const int rc = channel_.connect(camera_.ip, camera_.port, start, false);
    if (rc == -2) continue;  // not connected: not counted
    if (rc == 0 && startRecordFits(start, width_, height_)) {
      lost_ = false;
      break;
    }
    if (rc == 0) channel_.disconnect();
    if (++tries > kRecoverTries) {
      OSTREL_LOG_AS("VideoPreviewInput", "recover tryCount exceed");
      ++recoverGiveUps;
      break;
    }
  }
  if (lost_) {
    channel_.disconnect();
    return;
  }
  if (running_ && callback_) {
    ++restoredCount;
    callback_(OSTREL_E_CONN_RESTORED, nullptr, userData_);
  }
}

bool VideoPreviewInput::receiveOne() {
  PreviewFrame* f = queue_->beginFill();
  auto* extra = static_cast<uint8_t*>(f->extra);
  const int64_t received = channel_.recv(extra, queue_->payloadCapacity);
  if (received < 0) return false;
  const size_t length = static_cast<size_t>(received);
  uint8_t* payload = extra + kH264HeaderSize;
  auto* image = reinterpret_cast<uint8_t*>(f->image);
  if (H264Dec_Decode(decoder_, payload, static_cast<int>(length), image) == 0) {
    lastPicture_ = f;
  } else if (lastPicture_ && lastPicture_ != f) {
    // No new picture (an empty unit, a unit that does not decode): the record would show the
    // picture of 16 frames ago, so it gets the last decoded one.
    std::memcpy(image, lastPicture_->image, size_t{4} * width_ * height_);
    lastPicture_ = f;
  }
  {
    std::lock_guard<std::mutex> lk(lock_);
    if (recording_) H264Dec_SavePacket(decoder_, payload, static_cast<int>(length));
  }
  if (!paused_) {
    if (renderer_) render::videoUpdate(renderer_, f->image);
    if (callback_) callback_(0, f, userData_);
    ++delivered;
    queue_->commit();
  }
  return true;
}

void VideoPreviewInput::worker() {
  while (running_) {
    if (lost_) {
      recover();
      continue;
    }
    if (!receiveOne() && running_) loseConnection();
  }
}

}  // namespace ostrel::sdk
