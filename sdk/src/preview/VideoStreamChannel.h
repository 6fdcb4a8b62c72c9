// The video and mixed stream channel: one TCP connection to the camera's video or mixed port
// carrying a 256-byte start record (decoder set-up, frame rate, picture size) and then frames back
// to back, each a 1024-byte H264FrameHeader (its i32 total size, header included, at byte 0, the
// picture width and height at 4 and 6) followed by one H.264 access unit. Sizes are checked from
// the received bytes before anything they announce is read. Connects and reads through the
// deadline helpers of link/TcpDeadline, like the temperature stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "OstrelFfmpeg.h"

namespace ostrel::sdk {

// Wire layout of the video and mixed streams.
constexpr size_t kH264StartSize = 256, kH264HeaderSize = 1024;
constexpr int kH264SetupMax = 64;

// The decoder set-up taken from a start record: codec, the preview's picture size (not the
// record's), the frame rate at 128/130 and the set-up bytes from 8, their length word (a camera
// value) clamped to 0..64.
H264DecConfig decoderSetupFromStart(const uint8_t* start, uint32_t codec, int width, int height);

// Whether a start record announces the picture size (u16 at 132 and 134) the preview was made for.
bool startRecordFits(const uint8_t* start, int width, int height);

// One connection of a video (data type 3) or mixed (5) preview.
class VideoStreamChannel {
 public:
  VideoStreamChannel() = default;
  ~VideoStreamChannel() { disconnect(); }
  VideoStreamChannel(const VideoStreamChannel&) = delete;
  VideoStreamChannel& operator=(const VideoStreamChannel&) = delete;

  // The stream's data type names the module in the log lines (3 video, 5 mixed).
  void setDataType(int dataType) { dataType_ = dataType; }
  // A fresh socket for every call (closing none: the previous one must be closed already), a
  // connect within the fixed 2000 ms and the start record read into `start` (kH264StartSize
  // bytes): 0; -1 no socket, or shut down for good; -2 not connected; -3 the start record did not
  // come whole (logged when `logFailure`). The socket is closed on every failure.
  int connect(uint32_t ip, uint16_t port, uint8_t* start, bool logFailure);
  void disconnect();
  // Wakes a blocked read and refuses further connects (the preview is stopping).
  void shutdown();
  // Reads one frame into `area` (`capacity` bytes): the header, then the access unit behind it.
  // The unit's length (0 or more), or -1 when the connection failed or went silent for 2000 ms,
  // or the header's total size lies outside header size..capacity (each logged).
  int64_t recv(uint8_t* area, size_t capacity);

 private:
  int dataType_ = 3;  // set before the worker starts
  std::mutex fdMutex_;
  int fd_ = -1;            // guarded by fdMutex_; closed only by the worker thread
  bool shutDown_ = false;  // guarded by fdMutex_
};

}  // namespace ostrel::sdk
