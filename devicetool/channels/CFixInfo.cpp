#include "CFixInfo.h"

#include "ChannelRecords.h"
#include "devicetool/ValueConvert.h"

namespace {

using K = CDeviceConfigBase::Kind;
using F = CDeviceConfigBase::Field;
const CDeviceConfigBase::Field kFields[] = {
    F{"atmosphericTemperature", 0, K::F32, 0, 0, true}.range(valueconv::kTypedTempMin, valueconv::kTypedTempMax),
    F{"relativeHumidity", 4, K::F32, 0, 0, true}.range(0, 100),
    F{"visibility", 8, K::F32, 0, 0, true}.range(0, 1000),
    F{"rainfallIntensity", 12, K::F32, 0, 0, true}.range(0, 1000),
    F{"snowfallIntensity", 16, K::F32, 0, 0, true}.range(0, 1000),
    F{"targetDistance", 20, K::F32, 0, 0, true}.range(0, 100000),
    F{"globalEmissivity", 24, K::F32, 0, 0, true}.range(0, 1).aboveMin().places(3),
    F{"infraredWindowTrans", 28, K::F32, 0, 0, true}.range(0, 1).places(3),
    F{"tempOffset", 32, K::F32, 0, 0, true}.range(-1000, 1000).places(1),
    {"enableAtmFix", 36, K::Bool8, 0, 0, true},
    F{"infraredWindowTempOffset", 40, K::F32, 0, 0, true}.range(-1000, 1000).places(1),
};

}  // namespace

CFixInfo::CFixInfo(QObject* parent)
    : CDeviceConfigBase(kFields, int(std::size(kFields)), kRecordSize, parent) {
  CDeviceConfigBase::reset();
}

void CFixInfo::writeDefaults(uint8_t* image) {
  using namespace channelrec;
  putF32(image + 0, 20.0f);
  putF32(image + 4, 50.0f);
  putF32(image + 8, 20.0f);
  putF32(image + 20, 1000.0f);
  putF32(image + 24, 0.97f);
  putF32(image + 28, 1.0f);
}
