#include "preview/VideoStreamChannel.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "OstrelSDK.h"
#include "foundation/ByteOrder.h"
#include "foundation/Logger.h"
#include "link/TcpDeadline.h"

namespace ostrel::sdk {

namespace {
constexpr int kStreamTimeoutMs = 2000;

// Byte offsets in the start record and the frame header.
constexpr size_t kStartSetupLength = 0, kStartSetup = 8, kStartFpsNum = 128, kStartFpsDen = 130,
                 kStartWidth = 132, kStartHeight = 134;
constexpr size_t kHeaderTotal = 0, kHeaderWidth = 4, kHeaderHeight = 6;
}  // namespace

H264DecConfig decoderSetupFromStart(const uint8_t* start, uint32_t codec, int width, int height) {
  H264DecConfig c{};
  c.codec = codec;
  c.width = static_cast<uint16_t>(width);
  c.height = static_cast<uint16_t>(height);
  c.fpsNum = bytes::readU16(start, kH264StartSize, kStartFpsNum);
  c.fpsDen = bytes::readU16(start, kH264StartSize, kStartFpsDen);
  // The length is the camera's word: a negative one would reach the copy as a huge size.
  const int32_t length = bytes::readI32(start, kH264StartSize, kStartSetupLength);
  c.extraLength = std::clamp<int32_t>(length, 0, kH264SetupMax);
  std::memcpy(c.extra, start + kStartSetup, static_cast<size_t>(c.extraLength));
  return c;
}

bool startRecordFits(const uint8_t* start, int width, int height) {
  return bytes::readU16(start, kH264StartSize, kStartWidth) == width &&
         bytes::readU16(start, kH264StartSize, kStartHeight) == height;
}

void VideoStreamChannel::disconnect() {
  std::lock_guard<std::mutex> lk(fdMutex_);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void VideoStreamChannel::shutdown() {
  std::lock_guard<std::mutex> lk(fdMutex_);
  shutDown_ = true;
  if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

int VideoStreamChannel::connect(uint32_t ip, uint16_t port, uint8_t* start, bool logFailure) {
  int fd = tcp::openSocket();
  if (fd < 0) return -1;
  {
    std::lock_guard<std::mutex> lk(fdMutex_);
    if (shutDown_) {
      ::close(fd);
      return -1;
    }
    fd_ = fd;  // published, so a stop can wake the waits below
  }
  const auto deadline = tcp::Clock::now() + std::chrono::milliseconds(kStreamTimeoutMs);
  if (tcp::connectTo(fd, ip, port, deadline) != 0) {
    disconnect();
    return -2;
  }
  const size_t got = tcp::recvAll(fd, start, kH264StartSize, deadline, kStreamTimeoutMs);
  if (got != kH264StartSize) {
    if (logFailure) OSTREL_LOG_AS("VideoPreviewInput", "recv H264FrameStart error, %d", errno);
    disconnect();
    return -3;
  }
  return 0;
}

int64_t VideoStreamChannel::recv(uint8_t* area, size_t capacity) {
  int fd;
  {
    std::lock_guard<std::mutex> lk(fdMutex_);
    fd = fd_;
  }
  const auto deadline = tcp::Clock::now() + std::chrono::milliseconds(kStreamTimeoutMs);
  if (fd < 0 || tcp::recvAll(fd, area, kH264HeaderSize, deadline, kStreamTimeoutMs) != kH264HeaderSize) {
    if (dataType_ == PREVIEW_VIDEO)
      OSTREL_LOG_AS("VideoPreviewInput", "recv H264FrameHeader error, %d", errno);
    else
      OSTREL_LOG_AS("MixPreview", "recv H264FrameHeader error");
    return -1;
  }
  const int32_t total = bytes::readI32(area, kH264HeaderSize, kHeaderTotal);
  if (total < static_cast<int32_t>(kH264HeaderSize) || static_cast<uint64_t>(total) > capacity) {
    OSTREL_LOG_AS("VideoPreviewInput", "invalid H264FrameHeader, Size %d, Width %d, Height %d", total,
                  bytes::readU16(area, kH264HeaderSize, kHeaderWidth),
                  bytes::readU16(area, kH264HeaderSize, kHeaderHeight));
    return -1;
  }
  const size_t length = static_cast<size_t>(total) - kH264HeaderSize;
  if (length > 0 && tcp::recvAll(fd, area + kH264HeaderSize, length, deadline, kStreamTimeoutMs) != length) {
    OSTREL_LOG_AS("VideoPreviewInput", "recv data error");
    return -1;
  }
  return static_cast<int64_t>(length);
}

}  // namespace ostrel::sdk
