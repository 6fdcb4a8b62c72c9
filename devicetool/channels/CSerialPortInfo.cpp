#include "CSerialPortInfo.h"

#include "ChannelRecords.h"

namespace {

using K = CDeviceConfigBase::Kind;
using F = CDeviceConfigBase::Field;
const CDeviceConfigBase::Field kFields[] = {
    F{"usage", 0, K::U8, 0, 0, true}.pick("sp_usageList"),
    {"portAddr", 1, K::U8, 0, 0, true},
    F{"baudRate", 2, K::U8, 0, 0, true}.pick("sp_baudRateList"),
    F{"dataBits", 3, K::U8, 0, 0, true}.pick("sp_dataBitsList"),
    F{"stopBits", 4, K::U8, 0, 0, true}.pick("sp_stopBitsList"),
    F{"parity", 5, K::U8, 0, 0, true}.pick("sp_parityList"),
};

}  // namespace

CSerialPortInfo::CSerialPortInfo(QObject* parent)
    : CDeviceConfigBase(kFields, int(std::size(kFields)), kRecordSize, parent) {
  CDeviceConfigBase::reset();
}

void CSerialPortInfo::writeDefaults(uint8_t* image) {
  (void)image;
}
