// The live camera module: shows one networked camera on its canvas at the display rate limit,
// hands every frame to the camera's recorder, measures the camera's real frame rate and opens and
// closes the camera on the thread pool while the interface stays live: an open or close is started
// and its outcome arrives with the task's report; what is asked meanwhile is done after it.
//
// Threads: frameCallback runs on the SDK's receiver thread; everything else on the GUI thread.
// Frames reach the GUI one at a time: a shown frame is copied on the receiver thread into one of
// the module's own frames that nobody else holds (neither the module's current frame nor its
// canvas nor the canvas's renderer), and only while no frame is pending (an atomic flag the GUI
// slot clears after the canvas took the frame). A stalled GUI therefore skips frames instead of
// reading ring slots the SDK has refilled. That copy is the only one on the way to the screen: the
// canvas keeps the shared frame and its renderer uploads from it. While the canvas is not on the
// screen the picture is left out of the copy; the codes still reach the canvas's items. A snapshot
// asked then waits for the next frame, which is copied with its picture for it.
#pragma once

#include <QList>
#include <QPointer>
#include <atomic>

#include "inputs/CInputIr.h"
#include "modules/CModuleInputIrBase.h"
#include "FpsMeter.h"
#include "FrameCopy.h"
#include "recorder/RecordSource.h"
#include "recorder/Recorder.h"

class CModuleInputIr : public CModuleInputIrBase, public RecordSource {
  Q_OBJECT
  Q_PROPERTY(bool isPaused READ isPaused NOTIFY isPausedChanged)
  Q_PROPERTY(bool isReconnecting READ isReconnecting NOTIFY isReconnectingChanged)
  Q_PROPERTY(int busy READ busy NOTIFY busyChanged)
  Q_PROPERTY(Recorder* recorder READ recorder CONSTANT)
  Q_PROPERTY(CModule* subModuleRecorder READ subModuleRecorder NOTIFY subModuleRecorderChanged)
  Q_PROPERTY(CModule* subModulePtz READ subModulePtz NOTIFY subModulePtzChanged)

 public:
  explicit CModuleInputIr(QObject* parent = nullptr);
  // Still attached: closes the camera (after any open or close under way) and detaches. A task
  // still under way is waited for here, blocking without running events: a deletion through
  // deleteLater is put off until the task reported, so only a direct delete waits.
  ~CModuleInputIr() override;

  // -8 (and an ERROR line) when the input is not a camera input; -7 when attached or still closing
  // another camera, or when the camera is bound elsewhere or already running. Registers the module
  // as the camera's frame consumer; a camera that the module shown in before still closes is taken
  // once that module let go of it.
  // Hands the recorder manager on to this module's recorder.
  void setManagers(const ModuleManagers& managers) override;
  int init(CInputBase* input, CFrame* frame) override;
  // Starts closing the camera and detaches; the frame consumer is given up once the camera closed.
  void detach() override;
  bool input_saveRequired() override;
  bool storedViewConf(TempFileConf* out) override;
  void saveInput() override;

  // Starts opening the camera on the thread pool and returns; the outcome shows as isPaused once the
  // task reported. Asked while an open or close runs, or while the camera is still being closed
  // for the module it was shown in before, the open follows once that ended. 0; -7 when detached.
  Q_INVOKABLE int loadData();
  // Starts closing the camera on the thread pool and returns; asked while an open or close runs,
  // the close follows once that ended.
  Q_INVOKABLE void unloadData();
  Q_INVOKABLE int applyImageConfig();
  Q_INVOKABLE int pause(bool flag);

  bool isPaused() const { return isPaused_; }
  bool isReconnecting() const { return isReconnecting_; }
  Recorder* recorder() const { return recorder_; }
  CModule* subModuleRecorder() const { return subModuleRecorder_.data(); }
  CModule* subModulePtz() const { return subModulePtz_.data(); }
  // Set by the recorder table and the pan-tilt module that bind to this camera.
  void setSubModuleRecorder(CModule* m);
  void setSubModulePtz(CModule* m);

  // The receiver thread's frame hand-over (the camera input's consumer).
  static void frameCallback(int status, FrameSlot* slot, void* user, uint32_t sequence);

  double measuredFps() const { return meter_.fps(); }
  uint32_t decimation() const { return meter_.decimation(); }
  uint32_t fpsInterval() const { return meter_.interval(); }
  // The clock the frame-rate meter reads, in place of the monotonic one; set before loadData.
  void setMeterClock(FpsMeter::Clock clock) { meter_.setClock(clock); }
  // Frames due to be shown that did not reach the canvas: the previous one was still pending,
  // or the frame came while the camera was not (or not yet) loaded.
  uint64_t framesSkipped() const { return skipped_.load(std::memory_order_relaxed); }
  // Frames whose picture the canvas took since the camera was loaded, and their rate over the
  // last second or more.
  uint64_t framesDrawn() const { return drawn_; }
  double drawnFps() const { return drawnFps_; }
  // 1 while an open runs or waits for the module the camera was shown in before, 100 while a
  // close runs, else 0.
  int busy() const;
  // Blocks, without running events, until no open or close of this module runs, and handles the
  // reports as they would have arrived; an open asked meanwhile is dropped. For the program's exit
  // and the module's deletion only.
  void waitForTask();

  // What this module's recorder records, and this module's part of a stream's configuration block.
  CInputBase* recordInput() const override { return input(); }
  void fillRecordConf(TempFileConf* conf) override;

 signals:
  void isPausedChanged();
  void isReconnectingChanged();
  void busyChanged();
  void subModuleRecorderChanged();
  void subModulePtzChanged();
  void dataRecved_Signal(int status, TempData* frame);
  void dataRecved_SignalExternal(int status, TempData* frame);
  void qtc_workEnd(int task);

 public slots:
  void dataRecved_Slot(int status, TempData* frame);
  void qtc_onWorkEnd(int task);

 protected:
  bool event(QEvent* e) override;

 private:
  enum class Request { None, Load, Unload };
  CInputIr* ir() const { return qobject_cast<CInputIr*>(input()); }
  void onFrame(FrameSlot* slot);
  void countDrawn();
  // The recorder's picture export: the frame on show, or the next one when the frame on show
  // came without picture.
  int exportSnapshot(const QString& path, int kind, qint64 fileTime);
  // Exports the snapshots waiting for a picture; with `code` < 0 refuses them with it instead.
  void endWaitingSnapshots(int code);
  // Opens or closes `in` on the thread pool; the report arrives as qtc_workEnd(task).
  void runOnPool(CInputIr* in, int busyValue);
  // The close of unloadData on `in`, which a module that was detached meanwhile no longer names.
  void closeCamera(CInputIr* in);
  // Gives up the frame consumer of a closed camera.
  void letGo(CInputIr* in);
  void takeReleasedCamera();
  void signalBusy();
  void setPaused(bool paused);
  void setReconnecting(bool reconnecting);
  void release();
  // "<camera id> [<address>]"; a name the user gave is kept when the camera's id changes.
  static QString derivedName(const CInputIr* in);
  void followDeviceId();

  QString derivedName_;
  QMetaObject::Connection idWatch_;
  QMetaObject::Connection consumerWatch_;
  bool isPaused_ = false;
  bool isReconnecting_ = false;
  FpsMeter meter_;
  int busy_ = 0;  // 0 idle, 1 opening, 100 closing
  int task_ = 0;  // the number of the last task started
  Request pending_ = Request::None;  // the last load or unload asked while busy
  bool releasing_ = false;       // detaching: the consumer goes once the camera closed
  bool deleteWhenIdle_ = false;  // a deferred deletion put off until the task reported
  int busySignalled_ = 0;
  bool loaded_ = false;
  Recorder* recorder_;
  QPointer<CModule> subModuleRecorder_;
  QPointer<CModule> subModulePtz_;
  StretchCtl settings_{};
  // The camera an open or close task works on (kept while the task runs).
  QPointer<CInputIr> taskInput_;

  // Made once: the receiver reads these pointers while the camera runs.
  std::shared_ptr<FrameCopy> own_[3];
  SharedFrame current_;  // the frame the GUI holds
  std::atomic<bool> framePending_{false};
  std::atomic<bool> pictureWanted_{true};
  struct WaitingSnapshot {
    QString path;
    int kind;
    qint64 fileTime;
  };
  QList<WaitingSnapshot> waitingSnapshots_;
  std::atomic<uint64_t> skipped_{0};
  uint64_t drawn_ = 0, drawnWindow_ = 0;
  qint64 drawnSince_ = 0;
  double drawnFps_ = 0;
};
