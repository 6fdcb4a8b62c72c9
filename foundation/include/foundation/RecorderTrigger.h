// The workstation recorder's trigger codes: what starts and what stops a recording. They are
// stored in "RecorderConfig.bin" (startTrigger, stopTrigger), offered by the settings' option lists
// and acted on by the recorder's Qt-free core, which all reach this one definition.
#pragma once

namespace ostrel {

enum RecorderTrigger : int {
  kManualStart = 257,
  kCameraTagStart = 258,
  kManualStop = 513,
  kCameraTagStop = 514,
  kAutoDelayStop = 515,
  kPostEnd = 1025,
  kReconfigure = 1026,
};

}  // namespace ostrel
