#include "CDeviceUtilV7R2K.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <cmath>
#include <cstring>

#include "DeviceCommands.h"
#include "devicetool/ValueConvert.h"
#include "foundation/Logger.h"

namespace {

uint16_t u16At(const uint8_t* p, int off) {
  return uint16_t(p[off] | p[off + 1] << 8);
}

int16_t i16At(const uint8_t* p, int off) {
  return int16_t(u16At(p, off));
}

// The count an offset command carries (its i32 at record byte 4).
int sentCount(const ControlInfoX& x) {
  int32_t v = 0;
  std::memcpy(&v, x.payload, sizeof v);
  return v;
}

double volts(int count) {
  return count * valueconv::kVoltsPerCountQm;
}

}  // namespace

CDeviceUtilV7R2K::CDeviceUtilV7R2K(QObject* parent) : QObject(parent) {}

CDeviceUtilV7R2K::~CDeviceUtilV7R2K() {
  free();
}

void CDeviceUtilV7R2K::setVolOffset(double v) {
  // Not-a-number on either side counts as a change.
  if (v == volOffset_) return;
  volOffset_ = v;
  emit volOffsetChanged();
}

void CDeviceUtilV7R2K::free() {
  // A Set still on its way keeps the login until it ends.
  if (waiting_) {
    freeAfterWait_ = true;
    return;
  }
  if (loginId_ >= 0) Ostrel_Logout(loginId_);
  loginId_ = -1;
}

QString CDeviceUtilV7R2K::registerText(const FPAInfoQMRecord& record) {
  const auto* p = reinterpret_cast<const uint8_t*>(&record);
  const int gsk = u16At(p, 0), gfid = u16At(p, 2), vsk = u16At(p, 4), vbus = u16At(p, 6);
  const int tint = u16At(p, 8), cint = p[10];
  const int checkTime = u16At(p, 12), checkVol = u16At(p, 14), checkTint = u16At(p, 16);
  const int offset = i16At(p, 18), items = p[47];
  QString text = QString::asprintf("gsk %3.3f, gfid %3.3f, vsk %3.3f, vbus %3.3f, tint %d, cint %d\n", volts(gsk),
                                   volts(gfid), volts(vsk), volts(vbus), tint, cint);
  text += QString::asprintf(
      "check_time_min %d, check_vol_min %d[%3.3f], check_tint_min %d,\nvol_offset %d[%3.3f], item_count %d\n",
      checkTime, checkVol, volts(checkVol), checkTint, offset, volts(offset), items);
  for (int i = 0; i < 7; ++i) {
    const int base = 48 + 12 * i;
    const int igsk = u16At(p, base + 2), igfid = u16At(p, base + 6);
    text += QString::asprintf("fpa %d, gsk %d[%3.3f], gfid %d[%3.3f], tint %d\n", i16At(p, base), igsk, volts(igsk),
                              igfid, volts(igfid), u16At(p, base + 4));
  }
  return text;
}

int CDeviceUtilV7R2K::init(const QString& ip) {
  // A Set still waiting for its answer holds the login it went out on.
  if (waiting_) return -7;
  free();
  if (!valueconv::loginText(ip.toUtf8().toStdString(), login_.ip)) return -8;
  const int id = Ostrel_Login(&login_, &camera_);
  if (id < 0) return id;
  loginId_ = id;
  // UTF-8 as every other view shows the id; the last byte counts as the terminator.
  const QString did = QString::fromUtf8(camera_.cameraId, qsizetype(strnlen(camera_.cameraId, 31)));
  if (did != deviceId_) {
    deviceId_ = did;
    emit deviceIdChanged();
  }
  if (ip != deviceIp_) {
    deviceIp_ = ip;
    emit deviceIpChanged();
  }
  const std::string_view sw(camera_.softwareId, strnlen(camera_.softwareId, 32));
  int r = -2;
  if (sw.find("QPX") != std::string_view::npos) {
    FPAInfoQMRecord rec{};
    r = Ostrel_GetFPAInfoQM(loginId_, &rec);
    if (r >= 0) {
      takeRecord(rec);
      volOffset_ = readVolts_;
      emit fpaInfoChanged();
      emit volOffsetChanged();
      return r;
    }
  }
  free();
  return r;
}

void CDeviceUtilV7R2K::takeRecord(const FPAInfoQMRecord& record) {
  fpa_ = record;
  fpaInfo_ = registerText(record);
  readCount_ = i16At(reinterpret_cast<const uint8_t*>(&record), 18);
  readVolts_ = volts(readCount_);
  haveRead_ = true;
}

double CDeviceUtilV7R2K::volOffsetMin() {
  double lo = 0, hi = 0;
  control::voltageOffsetRange(kVolOffsetDecimals, &lo, &hi);
  return lo;
}

double CDeviceUtilV7R2K::volOffsetMax() {
  double lo = 0, hi = 0;
  control::voltageOffsetRange(kVolOffsetDecimals, &lo, &hi);
  return hi;
}

bool CDeviceUtilV7R2K::offsetRequest(ControlInfoX* x) {
  if (haveRead_ && volOffset_ == readVolts_) {
    *x = control::requestI32(control::kVoltageOffset, readCount_);
    return true;
  }
  if (control::requestVoltageOffset(volOffset_, x)) return true;
  OSTREL_LOG_AS("CDeviceUtilV7R2K::applyVolOffset", "offset %g V refused: its count does not fit", volOffset_);
  return false;
}

int CDeviceUtilV7R2K::sendAndRead(int loginId, ControlInfoX x, FPAInfoQMRecord* rec, int* read) {
  *read = -1;
  const int r = Ostrel_SendControlX(loginId, &x);
  if (r < 0) return r;
  *read = Ostrel_GetFPAInfoQM(loginId, rec);
  return r;
}

int CDeviceUtilV7R2K::takeSent(int r, int read, const FPAInfoQMRecord& rec, int countSent) {
  if (r < 0) return r;
  if (read < 0) {
    OSTREL_LOG_AS("CDeviceUtilV7R2K::applyVolOffset", "offset sent, register set not read again: %d", read);
    // The register text stays; the offset reads as the count sent.
    setVolOffset(volts(countSent));
    return r;
  }
  takeRead(rec);
  return r;
}

void CDeviceUtilV7R2K::takeRead(const FPAInfoQMRecord& rec) {
  // The register text and the offset show what the camera holds now.
  const QString before = fpaInfo_;
  takeRecord(rec);
  if (fpaInfo_ != before) emit fpaInfoChanged();
  setVolOffset(readVolts_);
}

void CDeviceUtilV7R2K::endWait() {
  waiting_ = false;
  emit waitingChanged();
  if (freeAfterWait_) {
    freeAfterWait_ = false;
    free();
  }
}

int CDeviceUtilV7R2K::applyVolOffset() {
  if (loginId_ < 0 || waiting_) return -7;
  ControlInfoX x{};
  if (!offsetRequest(&x)) return -8;
  const int count = sentCount(x);
  FPAInfoQMRecord rec{};
  int read = -1;
  const int r = sendAndRead(loginId_, x, &rec, &read);
  return takeSent(r, read, rec, count);
}

int CDeviceUtilV7R2K::startVolOffset() {
  if (loginId_ < 0 || waiting_) return -7;
  ControlInfoX x{};
  if (!offsetRequest(&x)) return -8;
  waiting_ = true;
  emit waitingChanged();
  QPointer<CDeviceUtilV7R2K> self(this);
  const int loginId = loginId_;
  QThreadPool::globalInstance()->start([self, loginId, x] {
    FPAInfoQMRecord rec{};
    int read = -1;
    const int r = sendAndRead(loginId, x, &rec, &read);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, r, read, rec, count = sentCount(x)] {
          if (!self) return;
          const int result = self->takeSent(r, read, rec, count);
          self->endWait();
          emit self->volOffsetDone(result, volts(count));
        },
        Qt::QueuedConnection);
  });
  return 0;
}

int CDeviceUtilV7R2K::startReadBack() {
  if (loginId_ < 0 || waiting_) return -7;
  waiting_ = true;
  emit waitingChanged();
  QPointer<CDeviceUtilV7R2K> self(this);
  const int loginId = loginId_;
  QThreadPool::globalInstance()->start([self, loginId] {
    FPAInfoQMRecord rec{};
    const int r = Ostrel_GetFPAInfoQM(loginId, &rec);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, r, rec] {
          if (!self) return;
          if (r >= 0)
            self->takeRead(rec);
          else
            OSTREL_LOG_AS("CDeviceUtilV7R2K::startReadBack", "register set not read: %d", r);
          self->endWait();
          emit self->readBackDone(r);
        },
        Qt::QueuedConnection);
  });
  return 0;
}
