#include "CameraCommands.h"

#include <ostrel/OstrelRadiometry.h>

#include <cstdint>
#include <cstring>
#include <utility>

#include "foundation/Logger.h"

namespace control {

namespace {

constexpr ArgRange kFocusSteps{INT16_MIN, INT16_MAX};  // the i16 of kFocusStep
constexpr ArgRange kFocusContiModes{0, 2};              // stop, far, near

// The range of `method`'s argument; false for a method (or pan-tilt sub-command) without one.
bool rangeOf(const char* method, int act, ArgRange* r) {
  const auto is = [method](const char* name) { return std::strcmp(method, name) == 0; };
  if (is("filterGoto")) {
    *r = kFilterPositions;
  } else if (is("ptzControl")) {
    const CommandDef* d = findCommand(Channel::Request, kPtz, act);
    if (d == nullptr || d->arg != Arg::PtzByte) return false;
    *r = ptzArgRange(act);
  } else if (is("focusMFDelta")) {
    *r = kFocusSteps;
  } else if (is("focusMFConti")) {
    *r = kFocusContiModes;
  } else if (is("focusXFAbs") || is("focusXFRel") || is("ptzSetPTZ") || is("filterReset")) {
    *r = kI32Args;
  } else {
    return false;
  }
  return true;
}

}  // namespace

CameraCommands::CameraCommands(SendOneWay sendOneWay, SendRequest sendRequest)
    : sendOneWay_(std::move(sendOneWay)), sendRequest_(std::move(sendRequest)) {}

QVariantMap CameraCommands::argumentRange(const QString& method, int act) {
  ArgRange r{};
  if (!rangeOf(method.toLatin1().constData(), act, &r)) return {};
  return {{QStringLiteral("min"), r.min}, {QStringLiteral("max"), r.max}};
}

bool CameraCommands::takes(const char* method, int act, int value) {
  if (std::strcmp(method, "filterGoto") == 0 && value == -1) return true;
  ArgRange r{};
  return rangeOf(method, act, &r) && value >= r.min && value <= r.max;
}

int CameraCommands::refuse(const char* method, int value) const {
  OSTREL_LOG_AS("CameraCommands", "%s: argument %d is outside what the command takes, nothing sent", method, value);
  return -8;
}

int CameraCommands::ptzControl(int act, int arg) {
  if (!takes("ptzControl", act, arg)) return refuse("ptzControl", arg);
  ControlInfoX x = requestPtz(Ptz(act), uint8_t(arg));
  return sendRequest_(&x);
}

int CameraCommands::ptzGetPTZ(int* pan, int* tilt) {
  ControlInfoX x = requestPtz(kPtzPositionGet, 0);
  const int r = sendRequest_(&x);
  if (r >= 0) {
    *pan = replyI32(x, 8);
    *tilt = replyI32(x, 12);
  }
  return r;
}

int CameraCommands::ptzSetPTZ(int pan, int tilt, int zoom) {
  ControlInfoX x = requestPtzPosition(pan, tilt, zoom);
  return sendRequest_(&x);
}

int CameraCommands::focusMFDelta(int delta) {
  if (!takes("focusMFDelta", -1, delta)) return refuse("focusMFDelta", delta);
  ControlInfo c = oneWayI16(kFocusStep, int16_t(delta));
  return sendOneWay_(&c);
}

int CameraCommands::focusMFConti(int dir) {
  if (!takes("focusMFConti", -1, dir)) return refuse("focusMFConti", dir);
  ControlInfo c = oneWayByte(kFocusConti, uint8_t(dir));
  return sendOneWay_(&c);
}

int CameraCommands::focusAF(const MeaItem* rect, int width, int height) {
  int x0, y0, x1, y1;
  if (rect != nullptr && rect->meaType == 9) {
    x0 = rect->points[0].x;
    y0 = rect->points[0].y;
    x1 = rect->points[1].x;
    y1 = rect->points[1].y;
  } else {
    defaultFocusRegion(width, height, &x0, &y0, &x1, &y1);
  }
  ControlInfoX x = requestRegion(x0, y0, x1, y1);
  return sendRequest_(&x);
}

int CameraCommands::focusXFRel(int step, int* position) {
  ControlInfoX x = requestI32(kMotorRel, step);
  const int r = sendRequest_(&x);
  if (r >= 0) *position = replyI32(x, 4);
  return r;
}

int CameraCommands::focusXFAbs(int position, int* current) {
  ControlInfoX x = requestI32(kMotorAbs, position);
  const int r = sendRequest_(&x);
  if (r >= 0) *current = replyI32(x, 4);
  return r;
}

int CameraCommands::filterReset(int timeMax, int* position) {
  ControlInfoX x = requestI32(kFilterReset, timeMax);
  const int r = sendRequest_(&x);
  if (r >= 0) *position = 0;
  return r;
}

int CameraCommands::filterGoto(int position, int* current) {
  if (!takes("filterGoto", -1, position)) return refuse("filterGoto", position);
  ControlInfoX x = requestI32(kFilterGoto, position);
  const int r = sendRequest_(&x);
  if (r >= 0) *current = replyI32(x, 4);
  return r;
}

}  // namespace control
