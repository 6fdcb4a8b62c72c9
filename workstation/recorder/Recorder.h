// The live camera's recorder as the views see it (GUI thread), in front of its worker thread.
// The SDK's receiving thread hands every frame to pushFrame, which copies it into the recorder's
// own frame pool before queueing it: the SDK's frame memory is reused soon after. The settings are
// the manager's one record, which every camera's recorder follows: they travel to the worker as a
// copy with each configuration, and how files are named (the save folder among it) also whenever
// it changes.
// Snapshots go through the camera module's picture export, which the module installs with
// setPictureExport.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>

#include "recordcore/FramePool.h"
#include "recordcore/RecordEngine.h"
#include "FrameSlot.h"
#include "recorder/RecorderConfig.h"

class QThread;
class RecorderManager;
class RecorderPrivate;

class Recorder : public QObject {
  Q_OBJECT
  Q_PROPERTY(RecorderConfig* config READ config NOTIFY configChanged)
  Q_PROPERTY(RecorderFile* file READ file CONSTANT)
  Q_PROPERTY(RecorderFile* filePrev READ filePrev CONSTANT)
  Q_PROPERTY(int state READ state NOTIFY stateChanged)
  Q_PROPERTY(bool isActive READ isActive NOTIFY isActiveChanged)

 public:
  // The codes of sendTrigger: start codes carry 0x100, stop codes 0x200.
  enum Trigger {
    TriggerManualStart = recordcore::kManualStart,
    TriggerCameraTagStart = recordcore::kCameraTagStart,
    TriggerManualStop = recordcore::kManualStop,
    TriggerCameraTagStop = recordcore::kCameraTagStop,
    TriggerAutoDelayStop = recordcore::kAutoDelayStop,
    // Ends a recording at once, its post-record phase included (the view's stop button).
    TriggerPostEnd = recordcore::kPostEnd,
    // While idle: the worker takes the current settings.
    TriggerReconfigure = recordcore::kReconfigure,
  };
  Q_ENUM(Trigger)
  // Values of `state`.
  enum State { StateIdle = 0, StateConfiguring = 1, StateRecording = 2 };
  Q_ENUM(State)

  // Writes a picture of the camera's current frame to `path` (export kind, FILETIME of the
  // shot); the export's result. `path` is an empty file made for this shot: the export replaces
  // it, or removes it when it fails after a non-negative result; after a negative one the
  // recorder removes it.
  using PictureExportFn = std::function<int(const QString& path, int kind, qint64 fileTime)>;

  // The parent is the live camera module. The settings are the defaults until a manager is set.
  explicit Recorder(QObject* parent = nullptr);
  // Ends the worker (a running recording is ended and then closed with its configuration block)
  // and has the manager store the settings when they changed since last stored.
  ~Recorder() override;
  // Ends the worker and saves the settings as the destructor does, keeping the object: a running
  // recording is ended and closed with its configuration block. For a program that must end at
  // once (its display went away); nothing comes to this recorder afterwards. Later calls do
  // nothing.
  void finishWorker();

  // The manager's settings, shared by every recorder; this recorder's own while it has no manager.
  RecorderConfig* config();
  RecorderFile* file() { return &file_; }
  RecorderFile* filePrev() { return &filePrev_; }
  int state() const { return state_.load(std::memory_order_acquire); }
  bool isActive() const;

  // The manager of the settings, save folder and finished recordings (may be null). Set while
  // idle: its settings become this recorder's.
  void setManager(RecorderManager* manager);

  Q_INVOKABLE void startConfig();
  Q_INVOKABLE void stopConfig();
  Q_INVOKABLE void sendTrigger(int code);
  Q_INVOKABLE void reloadConfig();
  // A picture named by the naming rule (".jpg", an existing name gets "-1", "-2", ...) in the
  // current save folder, through the picture export: its result, -2 when no export is installed,
  // -200 when the file cannot be created there. A shot that fails before the export has it is
  // logged and reported by snapFinished; the export reports the others when it ends.
  Q_INVOKABLE int snap();
  void setPictureExport(PictureExportFn fn) { pictureExport_ = std::move(fn); }
  // A shot the picture export took and then could not start (it waited for a picture): the file
  // goes, and the failure is logged and reported by snapFinished.
  void snapRefused(const QString& path, int code);

  // SDK receiving thread: copies the frame (head and codes, the picture only when a cover is
  // due) and queues it for the worker. No wait on the worker.
  void pushFrame(TempData* frame);

  // Frames handed so far, and the frame numbers of the first and the last of them.
  uint64_t framesPushed() const { return pushed_.load(std::memory_order_acquire); }
  int32_t firstFrameNumber() const { return first_.load(std::memory_order_relaxed); }
  int32_t lastFrameNumber() const { return last_.load(std::memory_order_relaxed); }
  void resetCounts();
  // Frames the full pool could not take, and the most frames out of it at once.
  uint64_t framesDropped() const { return pool_.dropped(); }
  uint32_t poolPeak() const { return pool_.peakInUse(); }
  uint32_t poolCapacity() const { return pool_.capacity(); }
  // Tuning for tests and benchmarks, before the next configuration: pool bytes and a write hook
  // of the worker's file (called on the worker thread).
  void setPoolBudget(uint64_t bytes);
  void setWriteHook(recordcore::StreamFileWriter::WriteHook hook);
  // Mean time the worker spent on one frame, in microseconds (0 before any frame).
  double workerMicrosPerFrame() const;
  // The worker's figures of the last notification handled.
  const recordcore::RecordStats& lastStats() const { return lastStats_; }

 signals:
  void configChanged();
  void stateChanged();
  void isActiveChanged();
  // A snapshot that ended before the picture export took it: the file meant and the code.
  void snapFinished(const QString& path, int result);
  // A start trigger whose recording file could not be created (logged): the file meant and the
  // code. The state stays idle.
  void recordFailed(const QString& path, int result);
  void triggerRecved(int code);
  void dataRecved(recordcore::PoolFrame* frame);

 public slots:
  void onRecordStateChanged(int oldState, int newState);
  void onRecordFailed(const QString& path, int code, const QString& reason);

 private:
  recordcore::RecordSettings makeSettings();
  // Has the manager store the settings when they changed.
  void saveSettings();
  void sendConfig();
  // Follows the settings object `c` (and no longer the one before).
  void watchConfig(RecorderConfig* c);
  // A setting of the recording (trigger, buffer) changed: the worker takes it while idle.
  void onSettingsEdited();
  // Logs and reports a snapshot that was not written; returns `code`.
  int snapFailed(const QString& path, int code, const char* reason);
  // Hands the naming (save folder, name parts, counter) to the worker for its next recording.
  void sendNaming();
  void setState(int s);
  void updateStats(const recordcore::RecordStats& s);
  class RecordSource* source() const;
  QString saveDirNow() const;
  recordcore::NameSettings naming();

  QPointer<RecorderManager> manager_;  // null when none was set or it has gone
  RecorderConfig config_;              // used while there is no manager
  QPointer<RecorderConfig> watched_;
  bool configDue_ = false;     // a configuration is queued
  bool configLater_ = false;   // settings changed while recording: configure once it ends
  RecorderFile file_, filePrev_;
  std::atomic<int> state_{0};
  recordcore::FramePool pool_;
  QThread* thread_ = nullptr;
  RecorderPrivate* worker_ = nullptr;
  PictureExportFn pictureExport_;
  recordcore::RecordStats lastStats_;

  std::atomic<uint64_t> pushed_{0};
  std::atomic<int32_t> first_{-1};
  std::atomic<int32_t> last_{-1};
};
