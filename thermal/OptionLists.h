// The option lists both programs offer alike: the language list, the stretch and isotherm modes,
// the text positions and the measurement tools of the tool bar. Names and descriptions are
// translation ids whose texts live in the shared translation ("translations/Thermal_<code>.ts");
// each program resolves them (qtTrId) when it builds its CNameValue and CTypeNameDescIcon lists.
#pragma once

#include <span>

namespace options {

struct NameValue {
  const char* id;  // translation id of the shown name
  int value;
};

struct MeaTool {
  const char* id;      // translation id of the name
  const char* descId;  // translation id of the description (the select tool's is its name)
  const char* icon;    // base name of the icon "qrc:/Icons/<icon>.svg"
};

// In list order; the values are those the settings and the camera records store.
std::span<const NameValue> languageList();   // zh_CN 0, en_US 1
std::span<const NameValue> strechList();     // 1 .. 4, no entry 0
std::span<const NameValue> colorTempList();  // 0 .. 4
std::span<const NameValue> textPosList();    // 0 .. 4
// The 14 tools; a tool's number is its index.
std::span<const MeaTool> meaToolList();

}  // namespace options
