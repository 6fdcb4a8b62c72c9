#include "modules/CModuleInputIr.h"

#include <QDateTime>
#include <QEvent>
#include <QThreadPool>
#include <atomic>
#include <cstring>
#include <utility>

#include "OstrelSDK.h"
#include "exporter/ImageExporter.h"
#include "foundation/Logger.h"
#include "settings/CConfigManager.h"
#include "recorder/RecorderManager.h"

namespace {

constexpr int kBusyOpening = 1;
constexpr int kBusyClosing = 100;

uint32_t framesPerMeasurement(const CInputBase* in) {
  if (in == nullptr) return 1;
  const int den = in->dataFpsDen() > 0 ? in->dataFpsDen() : 1;
  const int n = in->dataFpsNum() / den;
  return n > 0 ? static_cast<uint32_t>(n) : 1;
}

}  // namespace

CModuleInputIr::CModuleInputIr(QObject* parent)
    : CModuleInputIrBase(TypeInputIr, parent), recorder_(new Recorder(this)) {
  for (auto& f : own_) f = std::make_shared<FrameCopy>();
  qRegisterMetaType<TempData*>("TempData*");
  connect(this, &CModuleInputIr::dataRecved_Signal, this, &CModuleInputIr::dataRecved_Slot);
  connect(this, &CModuleInputIr::qtc_workEnd, this, &CModuleInputIr::qtc_onWorkEnd);
  // Snapshots are this module's picture export of the frame on show, into the empty file the
  // recorder created to take the name.
  recorder_->setPictureExport([this](const QString& path, int kind, qint64 fileTime) {
    return exportSnapshot(path, kind, fileTime);
  });
}

int CModuleInputIr::exportSnapshot(const QString& path, int kind, qint64 fileTime) {
  const TempData* frame = currentFrame_;
  if (frame == nullptr || frame->image != nullptr || !loaded_ || isPaused_ || managers().exporter == nullptr)
    return exportImage(path, kind, fileTime, true);
  // A module that is not on the screen keeps no picture: the receiver copies the next frame's.
  waitingSnapshots_.append({path, kind, fileTime});
  pictureWanted_.store(true, std::memory_order_relaxed);
  return 0;
}

void CModuleInputIr::endWaitingSnapshots(int code) {
  const QList<WaitingSnapshot> waiting = std::exchange(waitingSnapshots_, {});
  for (const WaitingSnapshot& s : waiting) {
    const int r = code < 0 ? code : exportImage(s.path, s.kind, s.fileTime, true);
    if (r < 0) recorder_->snapRefused(s.path, r);
  }
}

void CModuleInputIr::fillRecordConf(TempFileConf* conf) {
  conf->paletteIndex = imageConfig()->paletteType();
  StretchCtl ctl{};
  imageConfig()->toParams(&ctl);
  static_assert(sizeof(StretchCtl) == sizeof conf->stretchCtl, "stretch record size");
  std::memcpy(conf->stretchCtl, &ctl, sizeof ctl);
  if (ModuleCanvas* c = canvas()) {
    MeaItem items[32];
    const int n = c->getItemDefs(items, 32);
    conf->meaCount = n < 0 ? 0 : (n > 32 ? 32 : n);
    std::memcpy(conf->meaItems, items, sizeof(MeaItem) * size_t(conf->meaCount));
  }
}

void CModuleInputIr::setManagers(const ModuleManagers& managers) {
  CModuleInputIrBase::setManagers(managers);
  recorder_->setManager(managers.recorders);
}

CModuleInputIr::~CModuleInputIr() {
  // The task uses this module and its camera: a last resort, as event() puts a deferred deletion
  // off until the task reported.
  waitForTask();
  if (isAttached()) {
    release();
    waitForTask();
  }
  endWaitingSnapshots(-7);
  // The recorder closes a running recording with this module's settings: it goes while the
  // module and its input are still whole.
  delete recorder_;
  recorder_ = nullptr;
  detachBase();
}

int CModuleInputIr::init(CInputBase* input, CFrame* frame) {
  auto* in = qobject_cast<CInputIr*>(input);
  if (in == nullptr) {
    ostrel::logPrintf(ostrel::logDefault(), ostrel::LOG_ERROR, "%s,%d,%s:\ninvalid input, inputType %d\n\n",
                      "TabFrameModule\\CModuleInputIr", __LINE__, "CModuleInputIr::init",
                      input != nullptr ? input->inputType() : 0);
    return -8;
  }
  if (isAttached() || busy_ != 0) return -7;
  const int r = CModule::init(input, frame);
  if (r < 0) return r;
  releasing_ = false;
  derivedName_ = derivedName(in);
  setViewName(derivedName_);
  // A camera made from an address alone (a workspace, the command line) learns its id at login.
  idWatch_ = connect(in, &CInputDeviceBase::device_idChanged, this, &CModuleInputIr::followDeviceId);
  // Measure once per second of the camera's rate as far as it is known yet; loadData and the
  // end of the open refine it.
  meter_.reset(framesPerMeasurement(in));
  // A module the camera was shown in before may still be closing it: the camera is taken once
  // that module let go (loadData waits for it). Otherwise an input that is already running
  // belongs to someone else's consumer.
  consumerWatch_ = connect(in, &CInputIr::consumerReleased, this, &CModuleInputIr::takeReleasedCamera,
                           Qt::QueuedConnection);
  const void* holder = in->consumerUser();
  if ((holder == nullptr || holder == this) && in->setConsumer(&CModuleInputIr::frameCallback, this) < 0) {
    disconnect(idWatch_);
    disconnect(consumerWatch_);
    CModule::detach();
    return -7;
  }
  return 0;
}

QString CModuleInputIr::derivedName(const CInputIr* in) {
  return QStringLiteral("%1 [%2]").arg(in->device_id(), in->device_ip());
}

void CModuleInputIr::followDeviceId() {
  CInputIr* in = ir();
  if (in == nullptr) return;
  const QString name = derivedName(in);
  if (viewName() == derivedName_) setViewName(name);
  derivedName_ = name;
}

void CModuleInputIr::detach() {
  if (!isAttached()) return;
  disconnect(idWatch_);
  disconnect(consumerWatch_);
  release();
  CModule::detach();
}

void CModuleInputIr::release() {
  releasing_ = true;
  unloadData();
  // A close under way lets go once it ended.
  if (busy_ == 0) letGo(ir());
}

void CModuleInputIr::letGo(CInputIr* in) {
  // No preview runs any more: the camera must not keep a consumer pointing at this module.
  if (in != nullptr && !in->isOpen() && in->consumerUser() == this) in->setConsumer(nullptr, nullptr);
}

int CModuleInputIr::busy() const {
  return busy_ == 0 && pending_ == Request::Load ? kBusyOpening : busy_;
}

void CModuleInputIr::signalBusy() {
  if (busy() == busySignalled_) return;
  busySignalled_ = busy();
  emit busyChanged();
}

void CModuleInputIr::takeReleasedCamera() {
  if (pending_ != Request::Load || busy_ != 0) return;
  pending_ = Request::None;
  loadData();
}

void CModuleInputIr::frameCallback(int status, FrameSlot* slot, void* user, uint32_t) {
  auto* self = static_cast<CModuleInputIr*>(user);
  if (self == nullptr) return;
  if (status == 0) {
    if (slot != nullptr) self->onFrame(slot);
    return;
  }
  emit self->dataRecved_Signal(status, nullptr);
}

void CModuleInputIr::onFrame(FrameSlot* slot) {
  const bool shown = meter_.onFrame(displayFpsLimit.load(std::memory_order_relaxed));
  slot->frameNumber = slot->head != nullptr ? slot->head->frameIndex : 0;
  recorder_->pushFrame(slot);
  if (!shown) return;
  if (framePending_.load(std::memory_order_acquire)) {
    skipped_.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  FrameCopy* dst = nullptr;
  for (const auto& f : own_)
    if (f.use_count() == 1) dst = f.get();
  // The last holder let go on another thread: its reads come before the refill.
  std::atomic_thread_fence(std::memory_order_acquire);
  if (dst == nullptr || !dst->assign(*slot, pictureWanted_.load(std::memory_order_relaxed))) {
    skipped_.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  framePending_.store(true, std::memory_order_release);
  emit dataRecved_Signal(0, dst->record());
}

void CModuleInputIr::dataRecved_Slot(int status, TempData* frame) {
  if (status == 0) {
    // Frames that arrive before the open has ended wait for the canvas to learn the size.
    if (loaded_ && busy_ == 0 && frame != nullptr) {
      // From here on the receiver fills another own frame.
      for (const auto& f : own_)
        if (f->record() == frame) current_ = f;
      currentFrame_ = frame;
      ModuleCanvas* c = canvas();
      const bool picture = frame->image != nullptr;
      if (picture) countDrawn();
      if (c != nullptr && showInfo() && frame->head != nullptr) {
        // The camera's rate and the rate the canvas gets, which a busy interface lets fall behind.
        c->setInfoText(QString::asprintf("fpa %3.1f | shell %3.1f | fps %3.1f | drawn %3.1f",
                                         frame->head->fpaTemp / 1000.0, frame->head->shellTempHW / 1000.0,
                                         meter_.fps(), drawnFps_));
      }
      if (c != nullptr) c->updateShared(current_);
      if (picture && !waitingSnapshots_.isEmpty()) endWaitingSnapshots(0);
      pictureWanted_.store((c != nullptr && c->onScreen()) || !waitingSnapshots_.isEmpty(),
                           std::memory_order_relaxed);
      if (frame->head != nullptr) {
        if (CInputIr* in = ir()) in->showShellTemp(frame->head->shellTemp, frame->head->shellTempHW);
      }
      emit dataRecved_SignalExternal(0, frame);
    } else if (frame != nullptr) {
      skipped_.fetch_add(1, std::memory_order_relaxed);
    }
    // Cleared in every case, or a frame dropped while unloaded would block the display for good.
    framePending_.store(false, std::memory_order_release);
    return;
  }
  if (!loaded_) return;
  if (status == OSTREL_E_CONN_LOST)
    setReconnecting(true);
  else if (status == OSTREL_E_CONN_RESTORED)
    setReconnecting(false);
}

void CModuleInputIr::countDrawn() {
  ++drawn_;
  ++drawnWindow_;
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  if (drawnSince_ == 0) {
    drawnSince_ = now;
    drawnWindow_ = 0;
  } else if (now - drawnSince_ >= 1000) {
    drawnFps_ = double(drawnWindow_) * 1000.0 / double(now - drawnSince_);
    drawnSince_ = now;
    drawnWindow_ = 0;
  }
}

void CModuleInputIr::runOnPool(CInputIr* in, int busyValue) {
  busy_ = busyValue;
  taskInput_ = in;
  const int task = ++task_;
  const bool open = busyValue == kBusyOpening;
  // Both outlive the task: the input's deletion waits for the hold to be given back, and this
  // module's deletion for the task (event() and the destructor).
  in->holdForTask();
  signalBusy();
  QThreadPool::globalInstance()->start([this, in, open, task] {
    if (open)
      in->open();
    else
      in->close();
    emit qtc_workEnd(task);
    in->releaseFromTask();
  });
}

void CModuleInputIr::waitForTask() {
  while (busy_ != 0) {
    if (pending_ == Request::Load) pending_ = Request::None;
    // A deleted input waited for the task itself.
    if (CInputIr* in = taskInput_.data()) in->waitForTasks();
    qtc_onWorkEnd(task_);
  }
}

bool CModuleInputIr::event(QEvent* e) {
  // A deletion asked while a task runs follows its report (the task emits on this module), so
  // the interface need not wait for the camera.
  if (e->type() == QEvent::DeferredDelete && busy_ != 0) {
    deleteWhenIdle_ = true;
    return true;
  }
  return CModuleInputIrBase::event(e);
}

int CModuleInputIr::loadData() {
  CInputIr* in = ir();
  if (in == nullptr) return -7;
  // Done once this module's task reported, or once the module the camera was shown in before let
  // go of it (takeReleasedCamera).
  const void* holder = in->consumerUser();
  if (busy_ != 0 || (holder != nullptr && holder != this)) {
    pending_ = Request::Load;
    signalBusy();
    return 0;
  }
  pending_ = Request::None;
  signalBusy();
  if (in->isOpen()) return 0;
  if (holder == nullptr && in->setConsumer(&CModuleInputIr::frameCallback, this) < 0) return -7;
  loaded_ = true;
  if (ModuleCanvas* c = canvas()) c->setTfm_module(this);
  // Reset before the task starts: once the preview runs, the receiver owns the meter.
  meter_.reset(framesPerMeasurement(in));
  framePending_.store(false, std::memory_order_relaxed);
  skipped_.store(0, std::memory_order_relaxed);
  drawn_ = drawnWindow_ = 0;
  drawnSince_ = 0;
  drawnFps_ = 0;
  recorder_->resetCounts();
  for (const auto& f : own_) f->reserve(in->dataWidth(), in->dataHeight());
  runOnPool(in, kBusyOpening);
  return 0;
}

void CModuleInputIr::qtc_onWorkEnd(int task) {
  // A report already handled by waitForTask.
  if (busy_ == 0 || task != task_) return;
  CInputIr* in = taskInput_.data();
  const int ended = std::exchange(busy_, 0);
  taskInput_ = nullptr;
  if (ended == kBusyOpening) {
    if (in != nullptr && in->isOpen()) {
      if (ModuleCanvas* c = canvas()) c->beginUpdate(in->dataWidth(), in->dataHeight());
      recorder_->reloadConfig();
      // Frames already flow: only the interval follows the camera's rate; the meter counts on.
      meter_.setInterval(framesPerMeasurement(in));
      applyConf(*in->deviceConf());
      setPaused(false);
    } else {
      setPaused(true);
    }
  } else {
    // A closed camera has no connection to be restored.
    setReconnecting(false);
  }
  // The last load or unload asked meanwhile.
  switch (std::exchange(pending_, Request::None)) {
    case Request::Load: loadData(); break;
    case Request::Unload: closeCamera(in); break;
    case Request::None: break;
  }
  signalBusy();
  if (busy_ != 0) return;
  if (releasing_) letGo(in);
  if (deleteWhenIdle_) deleteLater();
}

void CModuleInputIr::unloadData() {
  if (busy_ != 0) {
    pending_ = Request::Unload;
    return;
  }
  pending_ = Request::None;
  signalBusy();
  closeCamera(ir());
}

void CModuleInputIr::closeCamera(CInputIr* in) {
  if (in == nullptr || !in->isOpen()) return;
  loaded_ = false;
  // What the preview brought and what of it was shown, as the information line gives the rates.
  OSTREL_LOG_AS("CModuleInputIr::unloadData", "%s: frames received %llu, drawn %llu; fps %.1f, drawn %.1f",
                qPrintable(viewName()), static_cast<unsigned long long>(recorder_->framesPushed()),
                static_cast<unsigned long long>(drawn_), meter_.fps(), drawnFps_);
  currentFrame_ = nullptr;
  current_.reset();
  endWaitingSnapshots(-7);
  if (input_saveConfirmed()) saveInput();
  if (ModuleCanvas* c = canvas()) c->endUpdate();
  runOnPool(in, kBusyClosing);
}

int CModuleInputIr::pause(bool flag) {
  CInputIr* in = ir();
  if (in == nullptr || !in->isOpen() || busy_ != 0) return -7;
  const int r = in->pausePreview(flag);
  if (r == 0) setPaused(flag);
  return r;
}

int CModuleInputIr::applyImageConfig() {
  CInputIr* in = ir();
  if (in == nullptr || !in->isOpen()) return -7;
  const int palette = imageConfig()->paletteType();
  imageConfig()->toParams(&settings_);
  const int r = in->setImage(palette, settings_);
  showPalette();
  return r;
}

bool CModuleInputIr::input_saveRequired() {
  CInputIr* in = ir();
  if (in == nullptr || !in->isOpen()) return false;
  fillViewConf(in->deviceConf());
  return in->isDeviceConfChanged();
}

bool CModuleInputIr::storedViewConf(TempFileConf* out) {
  CInputIr* in = ir();
  if (in == nullptr || out == nullptr) return false;
  *out = in->deviceConfSaved();
  return true;
}

void CModuleInputIr::saveInput() {
  if (input_saveRequired()) ir()->saveDeviceConf();
}

void CModuleInputIr::setSubModuleRecorder(CModule* m) {
  if (subModuleRecorder_.data() == m) return;
  subModuleRecorder_ = m;
  emit subModuleRecorderChanged();
}

void CModuleInputIr::setSubModulePtz(CModule* m) {
  if (subModulePtz_.data() == m) return;
  subModulePtz_ = m;
  emit subModulePtzChanged();
}

void CModuleInputIr::setPaused(bool paused) {
  if (isPaused_ == paused) return;
  isPaused_ = paused;
  // No frame comes while paused.
  if (paused) endWaitingSnapshots(-7);
  emit isPausedChanged();
}

void CModuleInputIr::setReconnecting(bool reconnecting) {
  if (isReconnecting_ == reconnecting) return;
  isReconnecting_ = reconnecting;
  // The frames stopped: a shot waiting for one would be of another moment than asked.
  if (reconnecting) endWaitingSnapshots(-7);
  emit isReconnectingChanged();
}
