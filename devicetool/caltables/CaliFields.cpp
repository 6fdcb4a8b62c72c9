#include "CaliFields.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>

#include "CaliRecords.h"
#include "devicetool/ValueConvert.h"

namespace califields {

namespace {

using K = fields::Kind;
using F = Field;
constexpr double kTMin = valueconv::kTypedTempMin, kTMax = valueconv::kTypedTempMax;

const Field kRowCellFields[] = {
    F{"blackbody", 0, K::F32, 0, 0, true}.range(kTMin, kTMax).places(1),
    F{"temp", 4, K::F32, 0, 0, true}.range(kTMin, kTMax).places(1),
    F{"temp0", 4, K::F32, 0, 0, true}.range(kTMin, kTMax).places(1),
    F{"temp1", 4, K::F32, 0, 0, true}.range(kTMin, kTMax).places(1),
    F{"temp2", 4, K::F32, 0, 0, true}.range(kTMin, kTMax).places(1),
    F{"temp3", 4, K::F32, 0, 0, true}.range(kTMin, kTMax).places(1),
    F{"temp4", 4, K::F32, 0, 0, true}.range(kTMin, kTMax).places(1),
};

const Field kWeiJuFields[] = {
    F{"cali_mode", offsetof(calirec::WeiJuRecord, caliMode), K::U8, 0, 0, true}.pick("caliModeList"),
    F{"len1_env_count", offsetof(calirec::WeiJuRecord, len1EnvCount), K::U8, 0, 0, true}.range(0, calirec::kWeiJuShells),
    F{"len1_shell0", offsetof(calirec::WeiJuRecord, len1Shell), K::F32, 0, 0, true}.range(kTMin, kTMax).places(1),
    F{"len1_shell1", offsetof(calirec::WeiJuRecord, len1Shell) + 4, K::F32, 0, 0, true}.range(kTMin, kTMax).places(1),
    F{"len1_shell2", offsetof(calirec::WeiJuRecord, len1Shell) + 8, K::F32, 0, 0, true}.range(kTMin, kTMax).places(1),
    F{"len1_shell3", offsetof(calirec::WeiJuRecord, len1Shell) + 12, K::F32, 0, 0, true}.range(kTMin, kTMax).places(1),
    F{"len1_bb_count", offsetof(calirec::WeiJuRecord, len1BbCount), K::U8, 0, 0, true}.range(0, calirec::kWeiJuRows),
    F{"len2_bb_count", offsetof(calirec::WeiJuRecord, len2BbCount), K::U8, 0, 0, true}.range(0, calirec::kWeiJuRows),
};

constexpr double kDistMax = std::numeric_limits<int32_t>::max();
const Field kFixDistFields[] = {
    F{"distCount", offsetof(calirec::FixDistRecord, distCount), K::I32, 0, 0, true}.range(0, calirec::kFixDistDists),
    F{"bbCount", offsetof(calirec::FixDistRecord, bbCount), K::I32, 0, 0, true}.range(0, calirec::kFixDistRows),
    F{"dist0", offsetof(calirec::FixDistRecord, dist), K::I32, 0, 0, true}.range(0, kDistMax),
    F{"dist1", offsetof(calirec::FixDistRecord, dist) + 4, K::I32, 0, 0, true}.range(0, kDistMax),
    F{"dist2", offsetof(calirec::FixDistRecord, dist) + 8, K::I32, 0, 0, true}.range(0, kDistMax),
    F{"dist3", offsetof(calirec::FixDistRecord, dist) + 12, K::I32, 0, 0, true}.range(0, kDistMax),
    F{"dist4", offsetof(calirec::FixDistRecord, dist) + 16, K::I32, 0, 0, true}.range(0, kDistMax),
};

const Field kCustFields[] = {
    {"note", offsetof(calirec::CustCorrRecord, note), K::Text, int(sizeof(calirec::CustCorrRecord::note)), 0, true},
    F{"itemCount", offsetof(calirec::CustCorrRecord, count), K::I32, 0, 0, true}.range(0, calirec::kCustPoints),
};

// A frame size of up to 65536 pixels (a size the 16-bit coordinates still cover); 0 leaves the
// size open.
const Field kComFields[] = {
    F{"deviceWidth", 32, K::I32, 0, 0, true}.range(0, calirec::kComMaxSide),
    F{"deviceHeight", 36, K::I32, 0, 0, true}.range(0, calirec::kComMaxSide),
};
const Field kComPointFields[] = {
    {"x", 0, K::U16, 0, 0, true},
    {"y", 2, K::U16, 0, 0, true},
};

}  // namespace

const Table kRowCells{kRowCellFields, int(std::size(kRowCellFields))};
const Table kWeiJu{kWeiJuFields, int(std::size(kWeiJuFields))};
const Table kFixDist{kFixDistFields, int(std::size(kFixDistFields))};
const Table kCust{kCustFields, int(std::size(kCustFields))};
const Table kCom{kComFields, int(std::size(kComFields))};
const Table kComPoint{kComPointFields, int(std::size(kComPointFields))};

}  // namespace califields
