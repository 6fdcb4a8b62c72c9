// The device tool's one live camera: logs in, starts the temperature stream, shows every frame on
// its canvas and keeps the live data state. Login, stream start and stop and every camera command
// run on Qt's global thread pool, one step at a time, and report their end to the GUI thread
// (qtc_workEnd), which never waits for them; frames arrive on the SDK's receiver thread and are
// copied into an owned ring before they are queued to the GUI thread, where every view-facing
// property changes.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QQmlListProperty>
#include <QString>
#include <QVariantMap>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "CameraControl.h"
#include "OstrelSDK.h"
#include "TCSeries.h"
#include "TempCanvas.h"
#include "TempChart.h"
#include "TempDataState.h"
#include "TempImageConfig.h"
#include "devicetool/FrameMeter.h"
#include "devicetool/FrameRing.h"

class CDeviceNode;
class TempCanvasItemBase;

class CDevice : public QObject {
  Q_OBJECT
  Q_PROPERTY(int qtcFlags READ qtcFlags NOTIFY qtcFlagsChanged)
  Q_PROPERTY(TempCanvas* canvas READ canvas CONSTANT)
  Q_PROPERTY(TempImageConfig* imageConfig READ imageConfig CONSTANT)
  Q_PROPERTY(TempDataState* dataState READ dataState CONSTANT)
  Q_PROPERTY(QString deviceId READ deviceId NOTIFY deviceIdChanged)
  Q_PROPERTY(QString softwareId READ softwareId NOTIFY softwareIdChanged)
  Q_PROPERTY(QString deviceIp READ deviceIp NOTIFY deviceIpChanged)
  Q_PROPERTY(bool isWorking READ isWorking NOTIFY isWorkingChanged)
  Q_PROPERTY(bool isPaused READ isPaused NOTIFY isPausedChanged)
  Q_PROPERTY(bool isRecording READ isRecording NOTIFY isRecordingChanged)
  Q_PROPERTY(bool isRecovering READ isRecovering NOTIFY isRecoveringChanged)
  Q_PROPERTY(bool gearEnable READ gearEnable NOTIFY gearEnableChanged)
  Q_PROPERTY(int gearLevel READ gearLevel WRITE setGearLevel NOTIFY gearLevelChanged)
  Q_PROPERTY(TempChart* chart READ chart CONSTANT)
  // The lens, filter and pan-tilt controls; their commands go out while working and idle.
  Q_PROPERTY(CameraControl* control READ control CONSTANT)
  // The file the last snapshot or recording went to ("" before the first).
  Q_PROPERTY(QString savedPath READ savedPath NOTIFY savedPathChanged)
  // The stream runs (not paused) and no frame has come for kNoFrameMs, or the SDK reported the
  // connection lost: the frame rate then reads 0 until a frame comes again.
  Q_PROPERTY(bool noFrame READ noFrame NOTIFY noFrameChanged)

 public:
  enum Step { StepNone = 0, StepStarting = 1, StepControl = 2, StepStopping = 100 };
  enum Flag { FlagWorking = 1, FlagPaused = 2, FlagRecording = 4, FlagRecovering = 8 };

  static constexpr int kNoFrameMs = 3000;

  explicit CDevice(QObject* parent = nullptr);
  // Stops a working device and blocks (running no events) until every worker ended, so no SDK
  // callback can reach a freed device.
  ~CDevice() override;

  int qtcFlags() const { return qtcFlags_.load(); }
  TempCanvas* canvas() { return &canvas_; }
  TempImageConfig* imageConfig() { return &imageConfig_; }
  TempDataState* dataState() { return &dataState_; }
  QString deviceId() const { return deviceId_; }
  QString softwareId() const { return softwareId_; }
  QString deviceIp() const { return deviceIp_; }
  bool isWorking() const { return flags_ & FlagWorking; }
  bool isPaused() const { return flags_ & FlagPaused; }
  bool isRecording() const { return flags_ & FlagRecording; }
  bool isRecovering() const { return flags_ & FlagRecovering; }
  bool gearEnable() const { return gearEnable_; }
  int gearLevel() const { return gearLevel_; }
  TempChart* chart() { return &chart_; }
  CameraControl* control() { return &control_; }
  const QList<TCSeriesBase*>& chartSeries() const { return series_; }
  int chartCounter() const { return int(chartCounter_); }
  QString savedPath() const { return savedPath_; }

  // Logs in to the node's address and starts the stream on the thread pool. 0 when started (or
  // already working); -7 while a step runs; -8 without a node; -2 when the configured transport
  // is not TCP (the only one the camera link streams). A start that fails later reports through
  // `workFailed`.
  Q_INVOKABLE int startWork(CDeviceNode* node);
  // Stops the stream and logs out on the thread pool: `isWorking` clears at once, `qtcFlags` reads
  // StepStopping until the camera is left. A start or command in flight ends first; the stop
  // follows it.
  Q_INVOKABLE void stopWork();
  // Pauses or resumes the stream. -7 unless working and idle.
  Q_INVOKABLE int pauseWork(bool pause);
  // Records the stream (type 2, a ".stream" file named by the time in the save folder, which
  // becomes `savedPath`). -7 unless working, idle and not recording; -8 when the save folder gives
  // no usable name.
  Q_INVOKABLE int beginSave(QString fn, int ft);
  // Ends the recording: -7 unless working, idle and recording; else the SDK's result.
  Q_INVOKABLE int endSave(int ft);
  // Snapshot of the last frame shown: its JPEG followed by the temperature block, as a new ".jpg"
  // named by the time in the save folder, which becomes `savedPath`. 0; -7 without a frame; -8
  // without a usable name; -200, -197 when the file cannot be written whole (nothing is left
  // behind).
  Q_INVOKABLE int saveImage(QString fn);
  // One-way commands: 0, 1 shutter open and close; 2 flat-field correction; 3 restart. -7 unless
  // working, idle and not recording; -8 for another kind.
  Q_INVOKABLE int sendControl(int func);
  // The lens gear, sent on the thread pool: 0 when sent, -7 unless working and idle. `gearLevel`
  // changes only when the camera took the level; otherwise `gearLevelChanged` is emitted all the
  // same, so a view showing the level it asked for goes back to the camera's, and `commandFailed`
  // carries the SDK's code.
  Q_INVOKABLE int applyGearLevel(int level);
  void setGearLevel(int level);
  // Applies the image settings to the running preview. -7 unless working and idle.
  Q_INVOKABLE int setImageConfig();

  // Made once by the device manager: the trend chart's three series.
  void initChart();
  // One trend-chart step for a shown frame's head: a sample of the three temperatures when the
  // sampling interval has passed since the last one. GUI thread.
  void sampleChart(const DataFrameHead& head);
  // The frame the GUI holds (the last one shown), or null. GUI thread.
  const LiveFrame* lastFrame() const { return last_; }
  const FrameRing& ring() const { return ring_; }
  const FrameMeter& meter() const { return meter_; }
  bool noFrame() const { return noFrame_; }

  // The SDK's preview callback: SDK receiver thread.
  static void onSdkFrame(int status, PreviewFrame* frame, void* user);
  // The receiver's part of a frame the display step keeps: the copy into a free ring slot (and
  // the noise measurement on the copy). Null when every slot is queued or held.
  LiveFrame* copyFrame(const PreviewFrame& frame);

 signals:
  void qtcFlagsChanged();
  void deviceIdChanged();
  void softwareIdChanged();
  void deviceIpChanged();
  void isWorkingChanged();
  void isPausedChanged();
  void isRecordingChanged();
  void isRecoveringChanged();
  void gearEnableChanged();
  void gearLevelChanged();
  void savedPathChanged();
  void noFrameChanged();
  // From a worker: the step's result (after a start, bit 0 set when the stream runs; after a
  // command, the SDK's result).
  void qtc_workEnd(int flags);
  // A command sent on the thread pool for the device itself was refused by the camera.
  void commandFailed(int errorCode);
  // From the receiver thread: a frame copied into the ring, or a connection status with null.
  void frameRecved(int errorCode, LiveFrame* data);
  // A start that could not log in or start the stream, with the SDK's code.
  void workFailed(int errorCode);

 public slots:
  void qtc_onWorkEnd(int flags);
  void onFrameRecved(int errorCode, LiveFrame* data);

 private:
  void workStart();
  void workStop();
  // Runs `job` on the global thread pool; waitWorkers() blocks until every job has finished.
  void runWorker(std::function<void()> job);
  void waitWorkers();
  void setQtcFlags(int v, bool notify = true);
  void setFlags(int flags);
  void finishStart(int result);
  // The stop's part on the GUI thread, once nothing runs: clears the views' state and leaves the
  // camera on a worker.
  void beginStop();
  void finishStop();
  void resetChart();
  void setSavedPath(const QString& path);
  void setNoFrame(bool v);
  // The watch's tick: a running stream without a frame for kNoFrameMs has no frame rate.
  void checkFrames();
  // Once per stretch without frames: the log line with the reason, the frame rate 0 and `noFrame`.
  void markNoFrame(const QString& why);
  // Starts one command on the thread pool under the live login (qtcFlags StepControl meanwhile);
  // `then` gets its result on the GUI thread. -7 unless working and idle.
  int runCommand(std::function<int(int login)> send, std::function<void(int)> then);
  // Reads the camera's correction record again through the live login (the SDK keeps it as the
  // login's copy for recordings); on success it is the one snapshots carry. On the GUI thread
  // while idle: nothing else uses the login meanwhile.
  void refreshCorrection();
  bool controlReady() const;
  void setIntProperty(int* field, int value, void (CDevice::*changed)());

  CameraControl control_;
  TempCanvas canvas_;
  TempImageConfig imageConfig_;
  TempDataState dataState_;
  FrameRing ring_;
  FrameMeter meter_;
  NetdContext* netd_ = nullptr;
  TempChart chart_;
  QList<TCSeriesBase*> series_;
  int64_t lastSampleTime_ = 0;
  uint32_t chartCounter_ = 0;
  std::function<void(int)> commandThen_;  // the running command's continuation
  bool stopPending_ = false;  // a stop asked for while a start or command ran

  std::atomic<int> qtcFlags_{StepNone};
  int flags_ = 0;
  QString deviceId_, softwareId_, deviceIp_;
  QString savedPath_;
  bool gearEnable_ = false;
  int gearLevel_ = 0;
  // Written by the start worker before qtc_workEnd, read on the GUI thread after it.
  int loginId_ = -1;
  int previewId_ = -1;
  int startError_ = 0;
  int saveType_ = 2;  // the type the running recording was begun with
  bool gearEnableRead_ = false;
  int gearLevelRead_ = 0;
  LoginInfo login_{};
  CameraBasicInfoRecord camera_{};
  FixInfoRecord fix_{};
  PreviewInfo preview_{};
  int width_ = 0, height_ = 0;
  const LiveFrame* last_ = nullptr;  // GUI thread
  // The watch over the stream (GUI thread): the time since the last frame reached the GUI.
  QTimer frameWatch_;
  QElapsedTimer sinceFrame_;
  bool noFrame_ = false;

  std::mutex workMutex_;
  std::condition_variable workDone_;
  int workers_ = 0;  // jobs started and not ended, guarded by workMutex_
};
