#include "CGB28181Info.h"

#include "ChannelRecords.h"

namespace {

using K = CDeviceConfigBase::Kind;
using F = CDeviceConfigBase::Field;
const CDeviceConfigBase::Field kFields[] = {
    {"headVersion", 0, K::I32, 0, 0, true},
    {"headEnable", 4, K::Bool32, 0, 0, true},
    {"serverId", 8, K::Text, 32, 0, true},
    F{"serverIp", 40, K::Text, 32, 0, true}.ipv4Text(),
    F{"serverPort", 72, K::I32, 0, 0, true}.range(0, 65535),
    {"deviceId", 76, K::Text, 32, 0, true},
    F{"devicePort", 108, K::I32, 0, 0, true}.range(0, 65535),
    F{"devicePortRtp", 112, K::I32, 0, 0, true}.range(0, 65535),
    {"streamId", 116, K::Text, 32, 0, true},
    {"username", 148, K::Text, 32, 0, true},
    {"password", 180, K::Text, 32, 0, true},
    F{"keepAliveInterval", 212, K::I32, 0, 0, true}.range(0, 2147483647),
};

}  // namespace

CGB28181Info::CGB28181Info(QObject* parent)
    : CDeviceConfigBase(kFields, int(std::size(kFields)), kRecordSize, parent) {
  CDeviceConfigBase::reset();
}

void CGB28181Info::writeDefaults(uint8_t* image) {
  channelrec::gb28181Defaults(image);
}
