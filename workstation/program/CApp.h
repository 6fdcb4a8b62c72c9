// The workstation's root object: creates and owns the managers the views reach through the QML
// singleton "CApp", applies the interface language, opens the manual and captures items as
// pictures. GUI thread only.
#pragma once

#include <QImage>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QTimer>

#include "TempPalette.h"  // completes the provider type TempCanvasManager.h hands out
#include "TempCanvasManager.h"
#include "settings/CCommonManager.h"
#include "settings/CConfigManager.h"
#include "inputs/CInputManager.h"
#include "workspace/CTabManager.h"
#include "exporter/ImageExporter.h"
#include "recorder/RecorderManager.h"

class QQuickItem;
class QTranslator;
class QQuickItemGrabResult;

class CApp : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool isQT5 READ isQT5 CONSTANT)
  Q_PROPERTY(QString appName READ appName CONSTANT)
  Q_PROPERTY(QString appVersion READ appVersion CONSTANT)
  Q_PROPERTY(QString appNameFull READ appNameFull CONSTANT)
  Q_PROPERTY(CCommonManager* commonManager READ commonManager CONSTANT)
  Q_PROPERTY(CConfigManager* configManager READ configManager CONSTANT)
  Q_PROPERTY(CInputManager* inputManager READ inputManager CONSTANT)
  Q_PROPERTY(TempCanvasManager* tempCanvasManager READ tempCanvasManager CONSTANT)
  Q_PROPERTY(CTabManager* tabManager READ tabManager CONSTANT)
  Q_PROPERTY(ImageExporter* imageExporter READ imageExporter CONSTANT)
  Q_PROPERTY(RecorderManager* recorderManager READ recorderManager CONSTANT)

 public:
  static constexpr int kGrabTimeoutMs = 5000;
  static constexpr int kExporterQuitTimeoutMs = 10000;

  // Creates the managers in their fixed order.
  explicit CApp(QObject* parent = nullptr);
  // Detaches and deletes every module (closing cameras and files), lets the exporter finish, then
  // deletes the managers in reverse creation order.
  ~CApp() override;
  // For a program ending at once (its display went away): closes every live camera, ends its
  // recording and closes the file, saves its recorder's settings as destruction would, and lets
  // exports already handed over finish (bounded), touching no view and deleting nothing.
  void finishFilesForExit();

  // The second start-up phase, in steps: 1 settings, 2 language, 3 option lists, 4 inputs,
  // 5 canvases, 6 workspace, 7 exporter, 8 recorder. Every step runs; the code of the first step
  // that failed (negative), or the last step's result when none failed.
  int init();
  // The step of init that failed first (0: none) and its code.
  int initFailedStep() const { return initFailedStep_; }
  int initFailedCode() const { return initFailedCode_; }
  // Replaces each step's result by hook(step, result): how tests make a step fail. Null: none.
  using InitStepHook = int (*)(int step, int result);
  static void setInitStepHook(InitStepHook hook);

  bool isQT5() const { return false; }
  QString appName() const { return QStringLiteral("Calorvue"); }
  QString appVersion() const { return QStringLiteral("1.6.0.0330"); }
  QString appNameFull() const { return QStringLiteral("%1 v%2").arg(appName(), appVersion()); }
  CCommonManager* commonManager() const { return commonManager_; }
  CConfigManager* configManager() const { return configManager_; }
  CInputManager* inputManager() const { return inputManager_; }
  TempCanvasManager* tempCanvasManager() const { return tempCanvasManager_; }
  CTabManager* tabManager() const { return tabManager_; }
  ImageExporter* imageExporter() const { return imageExporter_; }
  RecorderManager* recorderManager() const { return recorderManager_; }

  // Application font and translations (the program's own and the shared one) of the configured
  // language; always 0.
  Q_INVOKABLE int setLanguage();
  // Opens the manual of the interface language, "<exe dir>/Doc/Calorvue_US.pdf" or "..._CN.pdf"
  // (manualPath), with the desktop's viewer: 0, -200 when the file is missing, -1 when no viewer
  // took it; logged.
  Q_INVOKABLE int openManual();
  Q_INVOKABLE QString manualPath() const;
  // Captures the item at its size into `path`, or onto the clipboard when the path is empty: 0
  // when asked for, whose outcome comes with `grabFinished`; -7 at once while another capture
  // runs or when the item is not shown in a visible window.
  Q_INVOKABLE int grab(QQuickItem* item, const QString& path);
  Q_INVOKABLE void copyTextToClipboard(const QString& text);

  // Language code and font family of a configured language.
  static QString languageCode(int language);
  // "Calorvue.<code>.qm" of `language` into `translator`: the config folder's file when it loads,
  // else the program's built-in one; false (logged) when neither loads.
  static bool loadTranslation(QTranslator* translator, int language);
  static QString languageFont(int language);
  static QString manualFileName(int language);

 signals:
  // A capture ended: 0; -197 when the file cannot be written (a file already there then stays
  // as it was); -1 when no picture arrived within kGrabTimeoutMs.
  void grabFinished(const QString& path, int result);

 private:
  CCommonManager* commonManager_ = nullptr;
  CConfigManager* configManager_ = nullptr;
  CInputManager* inputManager_ = nullptr;
  TempCanvasManager* tempCanvasManager_ = nullptr;
  CTabManager* tabManager_ = nullptr;
  ImageExporter* imageExporter_ = nullptr;
  RecorderManager* recorderManager_ = nullptr;
  int initStep(int step, const char* name, int rc);
  // 0, or -197 when the picture cannot be written.
  static int savePicture(const QImage& image, const QString& path);

  static InitStepHook initStepHook_;
  // The picture of the running capture arrived (or its time ran out first).
  void finishGrab(const QString& path, bool arrived);

  QSharedPointer<QQuickItemGrabResult> grabResult_;
  QTimer grabTimeout_;
  bool grabBusy_ = false;
  int initFailedStep_ = 0;
  int initFailedCode_ = 0;
};
