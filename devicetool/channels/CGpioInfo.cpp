#include "CGpioInfo.h"

#include "ChannelRecords.h"

namespace {

using K = CDeviceConfigBase::Kind;
using F = CDeviceConfigBase::Field;
const CDeviceConfigBase::Field kFields[] = {
    F{"input0", 0, K::U8, 0, 0, true}.pick("gpio_inputTypeList"),
    F{"input1", 1, K::U8, 0, 0, true}.pick("gpio_inputTypeList"),
    F{"output0", 2, K::U8, 0, 0, true}.pick("gpio_outputTypeList"),
    F{"output1", 3, K::U8, 0, 0, true}.pick("gpio_outputTypeList"),
};

}  // namespace

CGpioInfo::CGpioInfo(QObject* parent)
    : CDeviceConfigBase(kFields, int(std::size(kFields)), kRecordSize, parent) {
  CDeviceConfigBase::reset();
}

void CGpioInfo::writeDefaults(uint8_t* image) {
  (void)image;
}
