// The lens, filter-wheel, light and pan-tilt commands as both programs' views call them: the live
// device of the device tool and the workstation's pan-tilt module each hold one and give it the
// way to reach their camera. Every typed or slid number is checked here against its command's
// range (argumentRange) and becomes a command byte here only: a number outside is refused with -8
// and one log line, and nothing is sent (never wrapped into a byte nor clamped). The autofocus
// region without a rectangle item is control::defaultFocusRegion.
#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>

#include "ControlCommands.h"

struct MeaItem;

namespace control {

class CameraCommands {
 public:
  // Sends one record to the camera and waits for its answer (a request's reply lands in the same
  // record): the SDK's result, or the caller's own refusal (-7 while it cannot send).
  using SendOneWay = std::function<int(ControlInfo*)>;
  using SendRequest = std::function<int(ControlInfoX*)>;

  CameraCommands(SendOneWay sendOneWay, SendRequest sendRequest);

  // Each returns -8 without sending for an argument outside argumentRange, else what the send
  // returned. The positions a reply carries are written to the out arguments only when the result
  // is 0 or more.
  int ptzControl(int act, int arg);
  int ptzGetPTZ(int* pan, int* tilt);
  int ptzSetPTZ(int pan, int tilt, int zoom);
  int focusMFDelta(int delta);
  int focusMFConti(int dir);
  // The region of `rect` when it is a rectangle item (type 9), else the default region of a
  // width x height image.
  int focusAF(const MeaItem* rect, int width, int height);
  int focusXFRel(int step, int* position);
  int focusXFAbs(int position, int* current);
  // After a reset the wheel's position counts as 0.
  int filterReset(int timeMax, int* position);
  // -1 only reads the wheel's position.
  int filterGoto(int position, int* current);

  // The numbers the command method `method` takes as the argument the views type or slide (for
  // ptzControl, that of the sub-command `act`): {min, max}; empty for a method without such an
  // argument or a pan-tilt sub-command the views do not send.
  static QVariantMap argumentRange(const QString& method, int act = -1);
  // Whether `value` is an argument the method takes (filterGoto also takes -1).
  static bool takes(const char* method, int act, int value);

 private:
  int refuse(const char* method, int value) const;

  SendOneWay sendOneWay_;
  SendRequest sendRequest_;
};

}  // namespace control
