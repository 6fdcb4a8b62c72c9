// The device tool's command builders on top of the shared command table: those that convert an
// edited value by the device tool's own value rules.
#pragma once

#include "ControlCommands.h"

namespace control {

// 16: the offset in volts x 4095 / 5, truncated toward zero, which must fit the detector's
// signed 16-bit offset register. False (record untouched) for a value that is not finite or whose
// count does not fit: nothing is sent in place of what was typed.
bool requestVoltageOffset(double volts, ControlInfoX* out);
// The offsets in volts that requestVoltageOffset takes, at `decimals` decimals: the limits of the
// offset's input.
void voltageOffsetRange(int decimals, double* minVolts, double* maxVolts);

}  // namespace control
