// The texts both programs show from the shared parts, the Kiv controls (controls/) and thermal/:
// one translation per language, "Thermal.<code>.qm", which each program installs beside its own
// translator. A program's own translation holds none of these ids.
#pragma once

#include <QString>

class QTranslator;

// Loads "<configDir>/Thermal.<code>.qm" ("en_US", "zh_CN") when it is a regular file that loads,
// else the copy built into this library (":/i18n/Thermal.<code>.qm"); false when neither loads.
bool loadSharedTranslation(QTranslator* translator, const QString& configDir, const QString& code);
