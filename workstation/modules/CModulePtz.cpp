#include "modules/CModulePtz.h"

#include <QPromise>
#include <QThreadPool>
#include <atomic>
#include <memory>

#include "inputs/CInputIr.h"
#include "inputs/CInputManager.h"
#include "modules/CModuleInputIr.h"

namespace {

std::atomic<int> g_alive{0};

}  // namespace

CModulePtz::CModulePtz(QObject* parent)
    : CModule(TypePtz, parent),
      control_({[this](CameraControl::Exchange e) { return post(std::move(e)); }, [this] { return frameSize(); }}) {
  g_alive.fetch_add(1);
}

CModulePtz::~CModulePtz() {
  // Blocks without running events: the task needs nothing of the GUI thread to end.
  running_.waitForFinished();
  detach();
  unbind();
  g_alive.fetch_sub(1);
}

int CModulePtz::aliveCount() { return g_alive.load(); }

CModuleInputIr* CModulePtz::ir() const { return ir_.data(); }

int CModulePtz::currentHandle() const {
  CModuleInputIr* m = ir_.data();
  if (m == nullptr) return -1;
  auto* camera = qobject_cast<CInputIr*>(m->input());
  if (camera == nullptr || !camera->isOpen()) return -1;
  return camera->loginId();
}

int CModulePtz::init(CInputBase*, CFrame* frame) { return CModule::init(nullptr, frame); }

void CModulePtz::detach() {
  if (!isAttached()) return;
  CModule::detach();
  unbind();
}

void CModulePtz::saveModuleData() {
  QString text;
  if (CModuleInputIr* m = ir_.data())
    if (CInputBase* in = m->input()) text = in->inputNameAbs();
  setModuleData(text);
}

void CModulePtz::loadModuleData() {
  CInputManager* inputs = managers().inputs;
  if (inputs == nullptr) return;
  auto* m = qobject_cast<CModule*>(inputs->input_findModule(moduleData()));
  if (m != nullptr && m->moduleType() == TypeInputIr) ir_create(m);
}

void CModulePtz::ir_create(QObject* module) {
  auto* m = qobject_cast<CModuleInputIr*>(module);
  if (m == nullptr || ir_ || m->subModulePtz() != nullptr) return;
  connect(m, &QObject::destroyed, this, &CModulePtz::ir_delete);
  ir_ = m;
  m->setSubModulePtz(this);
  emit irChanged();
  const QString name = QStringLiteral("ptz-%1").arg(m->input() != nullptr ? m->input()->inputName() : QString());
  setModuleName(name);
  nameAfter(sourceName(m));
}

void CModulePtz::ir_delete(QObject*) { unbind(); }

void CModulePtz::unbind() {
  CModuleInputIr* m = ir_.data();
  if (m != nullptr) {
    disconnect(m, &QObject::destroyed, this, &CModulePtz::ir_delete);
    if (m->subModulePtz() == this) m->setSubModulePtz(nullptr);
  }
  ir_ = nullptr;
}

QSize CModulePtz::frameSize() const {
  CInputBase* in = ir_ ? ir_->input() : nullptr;
  return in != nullptr ? QSize(in->dataWidth(), in->dataHeight()) : QSize();
}

int CModulePtz::post(CameraControl::Exchange exchange) {
  const int handle = currentHandle();
  if (handle < 0) return -7;
  // The exchange owns the record it fills: the task touches nothing of the module.
  auto promise = std::make_shared<QPromise<int>>();
  running_ = promise->future();
  // Attached before the task starts, so the answer always comes as an event of the GUI thread
  // (never inside this call), and never after the module went.
  running_.then(this, [this](int result) { control_.finish(result); });
  promise->start();
  QThreadPool::globalInstance()->start([promise, exchange = std::move(exchange), handle] {
    promise->addResult(exchange(handle));
    promise->finish();
  });
  return 0;
}
