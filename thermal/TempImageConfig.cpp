#include "TempImageConfig.h"

#include <ostrel/OstrelStretch.h>

#include <cmath>
#include <cstring>
#include <iterator>

TempImageConfig::TempImageConfig(QObject* parent) : QObject(parent) {}

namespace {
using F = fields::Field;
using K = fields::Kind;
constexpr double kT0 = TempImageConfig::kTempMin, kT1 = TempImageConfig::kTempMax;
}  // namespace

const fields::Field TempImageConfig::kFields[9] = {
    F{"gain", 8, K::F32, 0, 0, true}.range(0.1, 10).places(1).stepBy(0.1),
    F{"temp2gray", 17, K::U8, 0, 0, true}.range(0, 50),
    F{"ddeLevel", 18, K::U8, 0, 0, true}.range(0, 8),
    F{"denoise", 33, K::U8, 0, 0, true}.range(0, 8),
    F{"smalltarget_bg", 32, K::U8, 0, 0, true}.range(1, 99),
    F{"man_temp0", 12, K::I16, 0, 0.1, true}.range(kT0, kT1).places(1),
    F{"man_temp1", 14, K::I16, 0, 0.1, true}.range(kT0, kT1).places(1),
    F{"ct_temp0", 20, K::I16, 0, 0.1, true}.range(kT0, kT1).places(1),
    F{"ct_temp1", 22, K::I16, 0, 0.1, true}.range(kT0, kT1).places(1),
};

const fields::Field* TempImageConfig::limitOf(const char* property) {
  return fields::findField(kFields, int(std::size(kFields)), property);
}

bool TempImageConfig::withinLimits(const char* property, double v) {
  return fields::takes(kFields, int(std::size(kFields)), property, v);
}

QVariantMap TempImageConfig::fieldInfo(const QString& property) const {
  return fields::fieldInfoIn(kFields, int(std::size(kFields)), property);
}

QVariantList TempImageConfig::fieldInfos() const {
  return fields::fieldInfosIn(kFields, int(std::size(kFields)));
}

template <class T>
void TempImageConfig::store(T* field, const T& v, void (TempImageConfig::*changed)()) {
  if (*field == v) return;
  *field = v;
  emit(this->*changed)();
}

// A bounded property's setter checks the value against kLimits first.
#define OSTREL_SETTER(Setter, Type, field, signal) \
  void TempImageConfig::Setter(Type v) {           \
    if (!withinLimits(#field, double(v))) return;  \
    store(&field##_, v, &TempImageConfig::signal); \
  }

OSTREL_SETTER(setPaletteType, int, paletteType, paletteTypeChanged)
OSTREL_SETTER(setStrechType, int, strechType, strechTypeChanged)
OSTREL_SETTER(setGain, float, gain, gainChanged)
OSTREL_SETTER(setTemp2gray, int, temp2gray, temp2grayChanged)
OSTREL_SETTER(setDdeLevel, int, ddeLevel, ddeLevelChanged)
OSTREL_SETTER(setDenoise, int, denoise, denoiseChanged)
OSTREL_SETTER(setMan_enable, bool, man_enable, man_enableChanged)
OSTREL_SETTER(setMan_temp0, float, man_temp0, man_temp0Changed)
OSTREL_SETTER(setMan_temp1, float, man_temp1, man_temp1Changed)
OSTREL_SETTER(setCt_type, int, ct_type, ct_typeChanged)
OSTREL_SETTER(setCt_temp0, float, ct_temp0, ct_temp0Changed)
OSTREL_SETTER(setCt_temp1, float, ct_temp1, ct_temp1Changed)
OSTREL_SETTER(setSmalltarget_bg, int, smalltarget_bg, smalltarget_bgChanged)

#undef OSTREL_SETTER

void TempImageConfig::setCt_color0(const QColor& v) {
  store(&ct_color0_, v, &TempImageConfig::ct_color0Changed);
}

void TempImageConfig::setCt_color1(const QColor& v) {
  store(&ct_color1_, v, &TempImageConfig::ct_color1Changed);
}

int16_t TempImageConfig::toTenths(float degrees) {
  // NaN has no meaningful temperature; it is written as 0 rather than left undefined.
  if (std::isnan(degrees)) return 0;
  const double t = std::trunc(double(degrees) * 10.0);
  if (t <= -32768.0) return -32768;
  if (t >= 32767.0) return 32767;
  return int16_t(t);
}

float TempImageConfig::fromTenths(int16_t tenths) {
  return float(double(tenths) * 0.1);
}

QColor TempImageConfig::colorFromWord(uint32_t word) {
  return QColor(int((word >> 16) & 0xFF), int((word >> 8) & 0xFF), int(word & 0xFF), 255);
}

uint32_t TempImageConfig::wordFromColor(const QColor& c) {
  if (!c.isValid()) return 0xFF000000u;
  return 0xFF000000u | (uint32_t(c.rgb()) & 0x00FFFFFFu);
}

void TempImageConfig::fromParams(const StretchCtl* ctl) {
  if (!ctl) return;
  setStrechType(ctl->strechType);
  store(&gain_, ctl->gain, &TempImageConfig::gainChanged);
  store(&temp2gray_, int(ctl->temp2gray), &TempImageConfig::temp2grayChanged);
  store(&ddeLevel_, int(ctl->ddeLevel), &TempImageConfig::ddeLevelChanged);
  store(&denoise_, int(ctl->denoise), &TempImageConfig::denoiseChanged);
  setMan_enable(ctl->man_enable != 0);
  store(&man_temp0_, fromTenths(ctl->man_temp0), &TempImageConfig::man_temp0Changed);
  store(&man_temp1_, fromTenths(ctl->man_temp1), &TempImageConfig::man_temp1Changed);
  setCt_type(ctl->ct_type);
  store(&ct_temp0_, fromTenths(ctl->ct_temp0), &TempImageConfig::ct_temp0Changed);
  store(&ct_temp1_, fromTenths(ctl->ct_temp1), &TempImageConfig::ct_temp1Changed);
  setCt_color0(colorFromWord(ctl->ct_color0));
  setCt_color1(colorFromWord(ctl->ct_color1));
  store(&smalltarget_bg_, int(ctl->smalltarget_bg), &TempImageConfig::smalltarget_bgChanged);
}

void TempImageConfig::toParams(StretchCtl* ctl) const {
  if (!ctl) return;
  ctl->strechType = uint8_t(strechType_);
  ctl->gain = gain_;
  ctl->temp2gray = uint8_t(temp2gray_);
  ctl->ddeLevel = uint8_t(ddeLevel_);
  ctl->denoise = uint8_t(denoise_);
  ctl->man_enable = man_enable_ ? 1 : 0;
  ctl->man_temp0 = toTenths(man_temp0_);
  ctl->man_temp1 = toTenths(man_temp1_);
  ctl->ct_type = uint8_t(ct_type_);
  ctl->ct_temp0 = toTenths(ct_temp0_);
  ctl->ct_temp1 = toTenths(ct_temp1_);
  ctl->ct_color0 = wordFromColor(ct_color0_);
  ctl->ct_color1 = wordFromColor(ct_color1_);
  ctl->smalltarget_bg = uint8_t(smalltarget_bg_);
}
