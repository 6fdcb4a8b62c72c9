// The recorder's trigger codes: what starts and what stops a recording. They are stored in
// "RecorderConfig.bin" (startTrigger, stopTrigger) and offered by the settings' option lists.
#pragma once

namespace recordcore {

enum TriggerCode : int {
  kManualStart = 257,
  kCameraTagStart = 258,
  kManualStop = 513,
  kCameraTagStop = 514,
  kAutoDelayStop = 515,
  kPostEnd = 1025,
  kReconfigure = 1026,
};

}  // namespace recordcore
