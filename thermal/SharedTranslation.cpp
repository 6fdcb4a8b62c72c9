#include "SharedTranslation.h"

#include <QFileInfo>
#include <QTranslator>

bool loadSharedTranslation(QTranslator* translator, const QString& configDir, const QString& code) {
  if (translator == nullptr) return false;
  const QString name = QStringLiteral("Thermal.%1.qm").arg(code);
  const QString file = configDir + QLatin1Char('/') + name;
  // Another kind of file in its place (a named pipe would block the load) is not a translation.
  if (QFileInfo(file).isFile() && translator->load(file)) return true;
  return translator->load(QStringLiteral(":/i18n/") + name);
}
