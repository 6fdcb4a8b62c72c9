#include "recorder/Recorder.h"

#include <QDateTime>
#include <QFile>
#include <QThread>
#include <cstring>

#include <unistd.h>

#include "foundation/Helpers.h"
#include "foundation/Logger.h"
#include "inputs/CInputManager.h"
#include "recorder/RecordSource.h"
#include "recorder/RecorderManager.h"
#include "recorder/RecorderPrivate.h"

Q_DECLARE_METATYPE(recordcore::PoolFrame*)

namespace {

recordcore::NameSettings namingOf(const RecorderConfig& c, const QString& saveDir) {
  recordcore::NameSettings n;
  n.prefixEnable = c.fnPrefixEnable();
  n.prefix = c.fnPrefix().toStdString();
  n.countEnable = c.fnCountEnable();
  n.countLen = c.fnCountLen();
  n.counter = c.nameCounter();
  n.cameraIdentity = c.fnCameraIdentity();
  n.dateTime = c.fnDateTime();
  n.suffixEnable = c.fnSuffixEnable();
  n.suffix = c.fnSuffix().toStdString();
  n.saveDir = saveDir.toStdString();
  return n;
}

}  // namespace

Recorder::Recorder(QObject* parent) : QObject(parent) {
  qRegisterMetaType<recordcore::PoolFrame*>("recordcore::PoolFrame*");
  config_.applyRecord(RecorderConfig::defaults());
  thread_ = new QThread();
  worker_ = new RecorderPrivate(&pool_);
  worker_->moveToThread(thread_);
  connect(this, &Recorder::triggerRecved, worker_, &RecorderPrivate::onTriggerRecved);
  connect(this, &Recorder::dataRecved, worker_, &RecorderPrivate::onDataRecved);
  connect(worker_, &RecorderPrivate::recordStateChanged, this, &Recorder::onRecordStateChanged);
  connect(worker_, &RecorderPrivate::isActiveChanged, this, &Recorder::isActiveChanged);
  connect(worker_, &RecorderPrivate::recordFailed, this, &Recorder::onRecordFailed);
  connect(worker_, &RecorderPrivate::counterAdvanced, this, [this] { config()->followCounter(); });
  thread_->start(QThread::InheritPriority);
  watchConfig(&config_);
}

RecorderConfig* Recorder::config() {
  RecorderManager* m = manager_;
  return m != nullptr ? m->config() : &config_;
}

void Recorder::setManager(RecorderManager* manager) {
  if (RecorderManager* old = manager_) disconnect(old, nullptr, this, nullptr);
  manager_ = manager;
  if (manager_ != nullptr) {
    connect(manager_, &RecorderManager::saveDirChanged, this, &Recorder::sendNaming);
    // Gone with its settings: this recorder's own settings again.
    connect(manager_, &QObject::destroyed, this, [this] {
      manager_ = nullptr;
      watchConfig(&config_);
      emit configChanged();
    });
  }
  watchConfig(config());
  emit configChanged();
}

void Recorder::watchConfig(RecorderConfig* c) {
  if (RecorderConfig* old = watched_) disconnect(old, nullptr, this, nullptr);
  watched_ = c;
  // Whichever camera's dialog edits the settings, every recorder names its next file by them.
  for (auto naming : {&RecorderConfig::fnPrefixEnableChanged, &RecorderConfig::fnPrefixChanged,
                      &RecorderConfig::fnCountEnableChanged, &RecorderConfig::fnCountLenChanged,
                      &RecorderConfig::fnCameraIdentityChanged, &RecorderConfig::fnDateTimeChanged,
                      &RecorderConfig::fnSuffixEnableChanged, &RecorderConfig::fnSuffixChanged})
    connect(c, naming, this, &Recorder::sendNaming);
  for (auto recording : {&RecorderConfig::startTriggerChanged, &RecorderConfig::stopTriggerChanged,
                         &RecorderConfig::preBufferEnableChanged, &RecorderConfig::preBufferChanged,
                         &RecorderConfig::postBufferEnableChanged, &RecorderConfig::postBufferChanged,
                         &RecorderConfig::autoDelayStopBufferChanged})
    connect(c, recording, this, &Recorder::onSettingsEdited);
}

void Recorder::onSettingsEdited() {
  // The recorder being configured takes them as its dialog closes; one that records, once it
  // ends; the others at once, after the edit that is under way.
  if (state() == StateRecording) configLater_ = true;
  if (state() != StateIdle || configDue_) return;
  configDue_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        configDue_ = false;
        if (state() == StateIdle) reloadConfig();
      },
      Qt::QueuedConnection);
}

recordcore::NameSettings Recorder::naming() { return namingOf(*config(), saveDirNow()); }

void Recorder::sendNaming() {
  // Queued behind whatever was sent before, ahead of any trigger sent after: a start the user
  // gives once the folder or the name parts changed names its file by them.
  RecorderPrivate* w = worker_;
  if (w == nullptr) return;
  const recordcore::NameSettings n = naming();
  QMetaObject::invokeMethod(w, [w, n] { w->engine().setNaming(n); }, Qt::QueuedConnection);
}

QString Recorder::saveDirNow() const { return manager_ != nullptr ? manager_->saveDir() : QString(); }

Recorder::~Recorder() { finishWorker(); }

void Recorder::finishWorker() {
  if (worker_ == nullptr) return;
  thread_->quit();
  thread_->wait();
  // The worker thread has ended: its engine belongs to this thread now. A running recording is
  // ended here, and only then closed with its configuration block.
  disconnect(worker_, nullptr, this, nullptr);
  const bool wasRecording = worker_->engine().state() == StateRecording;
  worker_->engine().finish();
  recordcore::RecordStats s, last;
  bool any = false;
  while (worker_->takeStats(&s)) {
    last = s;
    any = true;
  }
  if (wasRecording && any && !last.fileName.empty())
    if (RecorderManager* m = manager_) m->appendConf(QString::fromStdString(last.fileName), source());
  delete worker_;
  worker_ = nullptr;
  delete thread_;
  thread_ = nullptr;
  // A number taken just before the end may not have reached the settings yet.
  config()->followCounter();
  saveSettings();
}

void Recorder::saveSettings() {
  if (RecorderManager* m = manager_) m->save();
}

RecordSource* Recorder::source() const { return dynamic_cast<RecordSource*>(parent()); }

bool Recorder::isActive() const { return worker_ != nullptr && worker_->isActive(); }

double Recorder::workerMicrosPerFrame() const {
  const uint64_t n = worker_->framesHandled();
  return n == 0 ? 0.0 : double(worker_->handleNs()) / 1000.0 / double(n);
}

void Recorder::setState(int s) {
  if (state_.exchange(s, std::memory_order_acq_rel) != s) emit stateChanged();
}

void Recorder::startConfig() {
  if (state() == StateIdle) setState(StateConfiguring);
}

void Recorder::stopConfig() {
  if (state() != StateConfiguring) return;
  RecorderManager* m = manager_;
  config()->refreshDesc(m != nullptr ? m->names() : nullptr);
  setState(StateIdle);
  sendConfig();
  saveSettings();
}

void Recorder::sendTrigger(int code) {
  if (state() == StateConfiguring) return;
  // The worker configures itself from a copy of the settings, which only this side can take.
  // A recording refuses a configuration, as the worker does.
  if (code == TriggerReconfigure) {
    if (state() == StateIdle) sendConfig();
    return;
  }
  emit triggerRecved(code);
}

void Recorder::reloadConfig() {
  if (state() != StateIdle) return;
  RecorderManager* m = manager_;
  config()->refreshDesc(m != nullptr ? m->names() : nullptr);
  sendConfig();
}

recordcore::RecordSettings Recorder::makeSettings() {
  recordcore::RecordSettings s;
  const RecorderConfig& c = *config();
  s.startTrigger = c.startTrigger();
  s.stopTrigger = c.stopTrigger();
  s.preEnable = c.preBufferEnable();
  s.preSeconds = c.preBuffer();
  s.postEnable = c.postBufferEnable();
  s.postSeconds = c.postBuffer();
  s.autoDelaySeconds = c.autoDelayStopBuffer();
  s.naming = namingOf(c, saveDirNow());
  if (RecordSource* m = source(); m != nullptr && m->recordInput() != nullptr) {
    CInputBase* in = m->recordInput();
    s.width = uint32_t(std::max(0, in->dataWidth()));
    s.height = uint32_t(std::max(0, in->dataHeight()));
    s.fpsNum = uint32_t(std::max(0, in->dataFpsNum()));
    s.fpsDen = uint32_t(std::max(0, in->dataFpsDen()));
    s.cameraModel = in->cameraModel().toStdString();
    TempFileConf conf;
    std::memset(&conf, 0, sizeof conf);
    in->fillCameraInfo(&conf);
    std::memcpy(s.capture.cameraId, conf.cameraId, sizeof s.capture.cameraId);
    std::memcpy(s.capture.fixInfo, conf.fixInfo, sizeof s.capture.fixInfo);
  }
  return s;
}

void Recorder::sendConfig() {
  configLater_ = false;
  RecorderPrivate* w = worker_;
  // Finished: another camera's edits find no worker here any more.
  if (w == nullptr) return;
  const recordcore::RecordSettings s = makeSettings();
  QMetaObject::invokeMethod(w, [w, s] { w->initConfig(s); }, Qt::QueuedConnection);
}

void Recorder::setPoolBudget(uint64_t bytes) {
  RecorderPrivate* w = worker_;
  QMetaObject::invokeMethod(w, [w, bytes] { w->engine().setPoolBudget(bytes); }, Qt::QueuedConnection);
}

void Recorder::setWriteHook(recordcore::StreamFileWriter::WriteHook hook) {
  RecorderPrivate* w = worker_;
  QMetaObject::invokeMethod(w, [w, hook] { w->engine().setWriteHook(hook); }, Qt::QueuedConnection);
}

void Recorder::pushFrame(TempData* frame) {
  if (frame == nullptr) return;
  const uint64_t n = pushed_.load(std::memory_order_relaxed);
  if (n == 0) first_.store(frame->frameNumber, std::memory_order_relaxed);
  last_.store(frame->frameNumber, std::memory_order_relaxed);
  // Release: a reader that sees the count also sees the frame numbers stored before it.
  pushed_.store(n + 1, std::memory_order_release);
  if (frame->head == nullptr || state() == StateConfiguring || !isActive()) return;
  const uint64_t pixels = uint64_t(frame->head->width) * frame->head->height;
  if (pixels == 0 || pixels > recordcore::RecordEngine::kMaxPixels) return;
  // Head and codes are one block in the SDK's frame store.
  recordcore::PoolFrame* f =
      pool_.fill(reinterpret_cast<const uint8_t*>(frame->head), uint32_t(2 * pixels + 128),
                 reinterpret_cast<const uint8_t*>(frame->image), uint32_t(4 * pixels));
  if (f != nullptr) emit dataRecved(f);
}

void Recorder::resetCounts() {
  first_.store(-1, std::memory_order_relaxed);
  last_.store(-1, std::memory_order_relaxed);
  pushed_.store(0, std::memory_order_release);
}

void Recorder::updateStats(const recordcore::RecordStats& s) {
  file_.set(RecorderFile::FrameCount, QString::asprintf("%u PRE-%u POST-%u", s.framesWritten, s.preCount, s.postCount));
  file_.set(RecorderFile::StreamSize, QString::asprintf("%3.2f GB", double(s.bytesWritten) / double(1u << 30)));
  file_.set(RecorderFile::Duration, RecorderFile::durationText(s.durationMs));
}

void Recorder::onRecordStateChanged(int oldState, int newState) {
  recordcore::RecordStats s;
  if (worker_ == nullptr || !worker_->takeStats(&s)) return;
  lastStats_ = s;
  if (oldState == 0 && newState == 2) {
    filePrev_.copyFrom(file_);
    file_.set(RecorderFile::Fn, QString::fromStdString(s.fileName), true);
    file_.set(RecorderFile::FnShort, QString::fromStdString(s.fileNameShort), true);
    file_.set(RecorderFile::BeginTime, RecorderFile::dateTimeText(s.beginTime), true);
    for (auto f : {RecorderFile::EndTime, RecorderFile::Duration, RecorderFile::FrameCount, RecorderFile::StreamSize,
                   RecorderFile::Failure})
      file_.set(f, QString(), true);
  } else if (oldState == newState) {
    updateStats(s);
  } else if (oldState == 2 && newState == 0) {
    updateStats(s);
    file_.set(RecorderFile::EndTime, RecorderFile::dateTimeText(s.endTime));
    if (s.error != 0) file_.set(RecorderFile::Failure, QStringLiteral("write failed (%1)").arg(s.error));
    if (RecorderManager* m = manager_) {
      m->refreshStorage();
      m->appendConf(file_.fn(), source());
      if (config()->addToRecent() && m->inputs() != nullptr) m->inputs()->link_addRecent(file_.fn());
    }
  }
  setState(newState);
  if (newState == StateIdle && configLater_) reloadConfig();
}

void Recorder::onRecordFailed(const QString& path, int code, const QString& reason) {
  OSTREL_LOG("recording %s not started: %s (%d)", path.toUtf8().constData(), reason.toUtf8().constData(), code);
  emit recordFailed(path, code);
}

int Recorder::snap() {
  if (!pictureExport_) return -2;
  const QString dir = saveDirNow();
  if (dir.isEmpty()) return snapFailed(QString(), -200, "no save folder");
  const qint64 fileTime = QDateTime::currentMSecsSinceEpoch() * 10000 + ostrel::kFileTimeUnixEpoch;
  QString model;
  if (RecordSource* m = source(); m != nullptr && m->recordInput() != nullptr)
    model = m->recordInput()->cameraModel();
  RecorderConfig* c = config();
  // The name is taken by creating the file, so a second shot in the same second gets its own.
  const recordcore::NamedFile made =
      recordcore::createNamedFile(namingOf(*c, dir), model.toStdString(), fileTime, ".jpg");
  if (made.fd < 0)
    return snapFailed(QString::fromStdString(made.path), -200, std::strerror(made.error));
  ::close(made.fd);
  const QString path = QString::fromStdString(made.path);
  const int r = pictureExport_(path, 1, fileTime);
  if (r < 0) {
    // No picture, so no number used: unless another file took the next one meanwhile.
    if (made.counterUsed >= 0) c->nameCounter()->giveBack(made.counterUsed);
  }
  c->followCounter();
  if (r < 0) snapRefused(path, r);
  return r;
}

void Recorder::snapRefused(const QString& path, int code) {
  QFile::remove(path);
  snapFailed(path, code, "the picture export refused it");
}

int Recorder::snapFailed(const QString& path, int code, const char* reason) {
  OSTREL_LOG("snapshot %s not written: %s (%d)", path.toUtf8().constData(), reason, code);
  emit snapFinished(path, code);
  return code;
}
