// Runs one Qt Quick Test file against the shared panels, with Kiv from the build tree.
#include <QtQuickTest/quicktest.h>
#include <QQmlEngine>

class Setup : public QObject {
  Q_OBJECT
 public slots:
  void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(QStringLiteral(OSTREL_BUILD_QML_DIR)); }
};

QUICK_TEST_MAIN_WITH_SETUP(panels, Setup)

#include "PanelsMain.moc"
