#include "CDenoiseInfo.h"

#include "ChannelRecords.h"

namespace {

using K = CDeviceConfigBase::Kind;
using F = CDeviceConfigBase::Field;
const CDeviceConfigBase::Field kFields[] = {
    F{"type", 0, K::U16, 0, 0, true}.pick("denoiseTypeList"),
    {"gf_radius", 6, K::U16, 0, 0, true},
    {"gf_regular", 8, K::U16, 0, 0, true},
};

}  // namespace

CDenoiseInfo::CDenoiseInfo(QObject* parent)
    : CDeviceConfigBase(kFields, int(std::size(kFields)), kRecordSize, parent) {
  CDeviceConfigBase::reset();
}

void CDenoiseInfo::writeDefaults(uint8_t* image) {
  (void)image;
}
