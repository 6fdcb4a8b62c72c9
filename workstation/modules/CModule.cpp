#include "modules/CModule.h"

#include <QTranslator>
#include <array>
#include <memory>

#include "TempCanvasItem.h"

CModule::CModule(int moduleType, QObject* parent) : CViewBackend(parent), moduleType_(moduleType) {}

namespace {
bool g_storingAnswered = false;

// The kind a module of each type names itself after (see nameAfter); the input modules name
// themselves after their input.
const char* kindId(int moduleType) {
  switch (moduleType) {
    case CModule::TypeChartTime: return QT_TRID_NOOP("Chart_Time");
    case CModule::TypeChartSpace: return QT_TRID_NOOP("Chart_Space");
    case CModule::TypeTableInput: return QT_TRID_NOOP("ModuleKind_TableInput");
    case CModule::TypeTableMea: return QT_TRID_NOOP("Table_Mea");
    case CModule::TypeTableRecorder: return QT_TRID_NOOP("Recorder");
    case CModule::TypePtz: return QT_TRID_NOOP("ModuleKind_Ptz");
    case CModule::TypeChartMesh: return QT_TRID_NOOP("Chart_Mesh");
    default: return nullptr;
  }
}

// The program's own translations, read once (GUI thread only).
const std::array<std::unique_ptr<QTranslator>, 2>& builtInTranslations() {
  static const std::array<std::unique_ptr<QTranslator>, 2> all = [] {
    std::array<std::unique_ptr<QTranslator>, 2> t;
    const char* codes[] = {"en_US", "zh_CN"};
    for (size_t i = 0; i < t.size(); ++i) {
      t[i] = std::make_unique<QTranslator>();
      if (!t[i]->load(QStringLiteral(":/i18n/Calorvue.%1.qm").arg(QLatin1String(codes[i])))) t[i].reset();
    }
    return t;
  }();
  return all;
}

}  // namespace

QString CModule::storedNameInLanguage(int moduleType, const QString& name) {
  const char* id = kindId(moduleType);
  if (id == nullptr || name.isEmpty()) return name;
  const QString here = qtTrId(id);
  for (const auto& translator : builtInTranslations()) {
    if (!translator) continue;
    const QString kind = translator->translate(nullptr, id);
    if (kind.isEmpty() || kind == here) continue;
    if (name == kind) return here;
    if (name.startsWith(kind + QStringLiteral(" - "))) return here + name.mid(kind.size());
  }
  return name;
}

bool CModule::storingAnswered() { return g_storingAnswered; }
void CModule::setStoringAnswered(bool on) { g_storingAnswered = on; }

CModule::~CModule() {
  detachBase();
}

int CModule::init(CInputBase* input, CFrame* frame) {
  if (attached_ != 0) return -7;
  // Two modules on one input would both register as its frame consumer and both open it.
  if (input != nullptr && input->module() != nullptr && input->module() != this) return -7;
  if (frame_ != frame) {
    frame_ = frame;
    emit frameChanged();
  }
  if (frame != nullptr) frame->addModule(this);
  if (input_ != input) {
    input_ = input;
    emit inputChanged();
  }
  if (input != nullptr && input->module() != this) input->setModule(this);
  attached_ = 1;
  return 0;
}

void CModule::detach() {
  detachBase();
}

void CModule::detachBase() {
  if (attached_ == 0) return;
  CInputBase* in = input_.data();
  if (in != nullptr && in->module() != nullptr) in->setModule(nullptr);
  if (input_ != nullptr) {
    input_ = nullptr;
    emit inputChanged();
  }
  if (CFrame* f = frame_.data()) f->removeModule(this);
  if (frame_ != nullptr) {
    frame_ = nullptr;
    emit frameChanged();
  }
  attached_ = 0;
}

int CModule::moveTo(CFrame* frame) {
  if (attached_ == 0) return -7;
  if (frame == frame_.data()) return 0;
  if (CFrame* old = frame_.data()) old->removeModule(this);
  frame_ = frame;
  if (frame != nullptr) frame->addModule(this);
  emit frameChanged();
  return 0;
}

void CModule::applyMeaResultData(QObject*, const MeaResultData*) {}

void CModule::applyMeaResultFailed(QObject*, int) {}

void CModule::setModuleData(const QString& text) {
  if (moduleData_ == text) return;
  moduleData_ = text;
  emit moduleDataChanged();
}

void CModule::setInput_saveConfirmed(bool confirmed) {
  if (input_saveConfirmed_ == confirmed) return;
  input_saveConfirmed_ = confirmed;
  emit input_saveConfirmedChanged();
}

void CModule::nameAfter(const QString& what) {
  if (!viewName().isEmpty()) return;
  const char* id = kindId(moduleType_);
  const QString kind = id != nullptr ? qtTrId(id) : QString();
  if (kind.isEmpty()) {
    setViewName(what);
    return;
  }
  setViewName(what.isEmpty() ? kind : QStringLiteral("%1 - %2").arg(kind, what));
}

QString CModule::sourceName(const CModule* module) {
  if (module == nullptr) return QString();
  // The input's short name (a camera's address, a file's name) keeps the name short enough to
  // read whole in the frame's box.
  if (module->input() != nullptr && !module->input()->inputNameShort().isEmpty()) return module->input()->inputNameShort();
  return module->viewName();
}

QString CModule::itemName(const QObject* object) {
  // The item's name alone: with the kind before it, the source's address would no longer fit
  // the frame's box.
  const auto* item = qobject_cast<const TempCanvasItemBase*>(object);
  return item != nullptr ? item->meaName() : QString();
}
