#include "CameraControl.h"

#include <ostrel/OstrelRadiometry.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "OstrelSDK.h"
#include "TempCanvasItem.h"
#include "foundation/Logger.h"

namespace {

using namespace control;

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

CameraControl::CameraControl(Link link, QObject* parent) : QObject(parent), link_(std::move(link)) {}

QList<QObject*> CameraControl::ptzPresetList() const {
  // Named when first listed: a control made before the program loaded its texts names them in the
  // language loaded by then.
  if (presets_.isEmpty()) {
    const QString prefix = qtTrId("Preset");
    presets_.reserve(kPresetCount);
    for (int id = 1; id <= kPresetCount; ++id) {
      auto* p = new CPtzPreset(const_cast<CameraControl*>(this));
      p->setPreset(id, prefix + QString::asprintf("%03d", id));
      presets_.append(p);
    }
  }
  return presets_;
}

QVariantMap CameraControl::argumentRange(const QString& method, int act) const {
  ArgRange r{};
  if (!rangeOf(method.toLatin1().constData(), act, &r)) return {};
  return {{QStringLiteral("min"), r.min}, {QStringLiteral("max"), r.max}};
}

bool CameraControl::takes(const char* method, int act, int value) {
  if (std::strcmp(method, "filterGoto") == 0 && value == -1) return true;
  ArgRange r{};
  return rangeOf(method, act, &r) && value >= r.min && value <= r.max;
}

int CameraControl::refuse(const char* method, int value) const {
  OSTREL_LOG_AS("CameraControl", "%s: argument %d is outside what the command takes, nothing sent", method, value);
  return -8;
}

void CameraControl::setInt(int* field, int v, void (CameraControl::*changed)()) {
  if (*field == v) return;
  *field = v;
  emit(this->*changed)();
}

void CameraControl::setPtzSpeed(int v) {
  if (takes("ptzControl", kPtzStop, v)) setInt(&ptzSpeed_, v, &CameraControl::ptzSpeedChanged);
}

void CameraControl::setPtzLight(int v) {
  if (takes("ptzControl", kPtzLight, v)) setInt(&ptzLight_, v, &CameraControl::ptzLightChanged);
}

int CameraControl::start(Exchange exchange, std::function<void(int)> then) {
  if (busy_) return -7;
  // Busy before the exchange can end: its end is never taken for a command that does not run.
  busy_ = true;
  then_ = std::move(then);
  const int r = link_.post(std::move(exchange));
  if (r < 0) {
    busy_ = false;
    then_ = nullptr;
    return r;
  }
  emit busyChanged();
  return 0;
}

void CameraControl::finish(int result) {
  if (!busy_) return;
  const auto then = std::exchange(then_, nullptr);
  busy_ = false;
  emit busyChanged();
  if (then) then(result);
  emit done(result);
}

int CameraControl::send(const ControlInfo& record) {
  auto c = std::make_shared<ControlInfo>(record);
  return start([c](int login) { return Ostrel_SendControl(login, c.get()); }, {});
}

int CameraControl::send(const ControlInfoX& record, Reply onReply) {
  // The worker fills the record with the reply; it is read here once the exchange has ended.
  auto x = std::make_shared<ControlInfoX>(record);
  return start([x](int login) { return Ostrel_SendControlX(login, x.get()); },
               [x, onReply = std::move(onReply)](int result) {
                 if (result >= 0 && onReply) onReply(*x);
               });
}

int CameraControl::ptzControl(int act, int arg) {
  if (!takes("ptzControl", act, arg)) return refuse("ptzControl", arg);
  return send(requestPtz(Ptz(act), uint8_t(arg)));
}

int CameraControl::ptzGetPTZ() {
  return send(requestPtz(kPtzPositionGet, 0), [this](const ControlInfoX& x) {
    setInt(&ptzPan_, replyI32(x, 8), &CameraControl::ptzPanChanged);
    setInt(&ptzTilt_, replyI32(x, 12), &CameraControl::ptzTiltChanged);
  });
}

int CameraControl::ptzSetPTZ(int pan, int tilt, int zoom) {
  return send(requestPtzPosition(pan, tilt, zoom));
}

int CameraControl::focusMFDelta(int delta) {
  if (!takes("focusMFDelta", -1, delta)) return refuse("focusMFDelta", delta);
  return send(oneWayI16(kFocusStep, int16_t(delta)));
}

int CameraControl::focusMFConti(int dir) {
  if (!takes("focusMFConti", -1, dir)) return refuse("focusMFConti", dir);
  return send(oneWayByte(kFocusConti, uint8_t(dir)));
}

int CameraControl::focusAF(QObject* item) {
  const auto* rect = qobject_cast<TempCanvasItemBase*>(item);
  int x0, y0, x1, y1;
  if (rect != nullptr && rect->def.meaType == 9) {
    x0 = rect->def.points[0].x;
    y0 = rect->def.points[0].y;
    x1 = rect->def.points[1].x;
    y1 = rect->def.points[1].y;
  } else {
    const QSize size = link_.frameSize ? link_.frameSize() : QSize();
    defaultFocusRegion(size.width(), size.height(), &x0, &y0, &x1, &y1);
  }
  return send(requestRegion(x0, y0, x1, y1));
}

int CameraControl::focusXFRel(int step) {
  return send(requestI32(kMotorRel, step),
              [this](const ControlInfoX& x) { setInt(&xfCur_, replyI32(x, 4), &CameraControl::xfCurChanged); });
}

int CameraControl::focusXFAbs(int position) {
  return send(requestI32(kMotorAbs, position),
              [this](const ControlInfoX& x) { setInt(&xfCur_, replyI32(x, 4), &CameraControl::xfCurChanged); });
}

int CameraControl::filterReset(int timeMax) {
  return send(requestI32(kFilterReset, timeMax),
              [this](const ControlInfoX&) { setInt(&filterCur_, 0, &CameraControl::filterCurChanged); });
}

int CameraControl::filterGoto(int position) {
  if (!takes("filterGoto", -1, position)) return refuse("filterGoto", position);
  return send(requestI32(kFilterGoto, position),
              [this](const ControlInfoX& x) { setInt(&filterCur_, replyI32(x, 4), &CameraControl::filterCurChanged); });
}
