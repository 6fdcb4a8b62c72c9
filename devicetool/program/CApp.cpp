#include "CApp.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QTranslator>
#include <QUrl>

#include "AppFolders.h"
#include "PaintResources.h"
#include "SharedTranslation.h"
#include "foundation/Logger.h"

namespace calorset {

CApp::CApp(QObject* parent, QTranslator* translator)
    : QObject(parent),
      translator_(translator),
      sharedTranslator_(translator != nullptr ? new QTranslator(this) : nullptr),
      commonManager_(new CCommonManager()),
      configManager_(new CConfigManager()),
      tempCanvasManager_(new TempCanvasManager()),
      deviceManager_(new CDeviceManager()) {}

CApp::~CApp() {
  delete deviceManager_;
  delete tempCanvasManager_;
  delete configManager_;
  delete commonManager_;
  OSTREL_LOG("managers deleted");
}

int CApp::init() {
  configManager_->init();
  setLanguage();
  commonManager_->init();
  tempCanvasManager_->init();
  return deviceManager_->init();
}

bool CApp::debug_netdEnable() const {
  return debugNetdEnable() != 0;
}

int CApp::setLanguage() {
  const bool english = configManager_->config()->language() == 1;
  const QString locale = english ? QStringLiteral("en_US") : QStringLiteral("zh_CN");
  const QString family = english ? QStringLiteral("Times New Roman") : QStringLiteral("SimSun");
  QFont font(family);
  // The named families are rarely installed here: fall back on the installed serif and CJK fonts.
  font.setFamilies({family, QStringLiteral("DejaVu Serif"), QStringLiteral("WenQuanYi Micro Hei")});
  font.setPointSize(12);
  QGuiApplication::setFont(font);
  const QString qm = QStringLiteral("%1/Calorset.%2.qm").arg(configDir(), locale);
  if (translator_ == nullptr) return 0;
  if (loadSharedTranslation(sharedTranslator_, configDir(), locale))
    QCoreApplication::installTranslator(sharedTranslator_);
  else
    OSTREL_LOG("no translation Thermal.%s.qm", locale.toUtf8().constData());
  // Another kind of file in its place (a named pipe would block the load) is not a translation.
  // Without a file the tool's own copy speaks.
  if ((isSettingsFile(qm.toUtf8().constData()) && translator_->load(qm)) ||
      translator_->load(QStringLiteral(":/i18n/Calorset_%1.qm").arg(locale)))
    QCoreApplication::installTranslator(translator_);
  else
    OSTREL_LOG("no translation Calorset.%s.qm", locale.toUtf8().constData());
  return 0;
}

void CApp::openManual() {
  const bool english = configManager_->config()->language() == 1;
  const QString path = appDir() + QStringLiteral("/Doc/") +
                       (english ? QStringLiteral("Calorset_US.pdf") : QStringLiteral("Calorset_CN.pdf"));
  if (QFileInfo::exists(path)) QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace calorset
