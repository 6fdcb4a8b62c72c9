#include "CFixInfo.h"

#include "SettingsRecords.h"

namespace {

using K = CDeviceConfigBase::Kind;
const CDeviceConfigBase::Field kFields[] = {
    CDeviceConfigBase::Field{"atmosphericTemperature", 0, K::F32, 0, 0, true}.range(-273.1, 3000),
    CDeviceConfigBase::Field{"relativeHumidity", 4, K::F32, 0, 0, true}.range(0, 100),
    CDeviceConfigBase::Field{"visibility", 8, K::F32, 0, 0, true}.range(0, 1000),
    CDeviceConfigBase::Field{"rainfallIntensity", 12, K::F32, 0, 0, true}.range(0, 1000),
    CDeviceConfigBase::Field{"snowfallIntensity", 16, K::F32, 0, 0, true}.range(0, 1000),
    CDeviceConfigBase::Field{"targetDistance", 20, K::F32, 0, 0, true}.range(0, 100000),
    CDeviceConfigBase::Field{"globalEmissivity", 24, K::F32, 0, 0, true}.range(0, 1).places(3),
    CDeviceConfigBase::Field{"infraredWindowTrans", 28, K::F32, 0, 0, true}.range(0, 1).places(3),
    CDeviceConfigBase::Field{"tempOffset", 32, K::F32, 0, 0, true}.range(-1000, 1000).places(1),
    {"enableAtmFix", 36, K::Bool8, 0, 0, true},
    CDeviceConfigBase::Field{"infraredWindowTempOffset", 40, K::F32, 0, 0, true}.range(-1000, 1000).places(1),
};

}  // namespace

CFixInfo::CFixInfo(QObject* parent)
    : CDeviceConfigBase(kFields, int(std::size(kFields)), kRecordSize, parent) {
  CDeviceConfigBase::reset();
}

void CFixInfo::writeDefaults(uint8_t* image) {
  using namespace settingsrec;
  putF32(image + 0, 20.0f);
  putF32(image + 4, 50.0f);
  putF32(image + 8, 20.0f);
  putF32(image + 20, 1000.0f);
  putF32(image + 24, 0.97f);
  putF32(image + 28, 1.0f);
}
