// The tab manager's type registration: the workspace, tab, frame and module classes in the QML
// module "Ostrel" 1.0, and the input types with them.
#include <QtQml>
#include <type_traits>

#include "charts/CModuleChartMesh.h"
#include "charts/CModuleChartSpace.h"
#include "charts/CModuleChartTime.h"
#include "inputs/CInputManager.h"
#include "modules/CModuleInputIr.h"
#include "modules/CModuleInputJpg.h"
#include "modules/CModuleInputStream.h"
#include "modules/CModulePtz.h"
#include "modules/CModuleTableInput.h"
#include "modules/CModuleTableMea.h"
#include "modules/CModuleTableRecorder.h"
#include "workspace/CTabManager.h"

namespace {

template <class T>
int registerType(const char* name) {
  if constexpr (std::is_default_constructible_v<T>)
    return qmlRegisterType<T>("Ostrel", 1, 0, name);
  else
    return qmlRegisterUncreatableType<T>("Ostrel", 1, 0, name, QStringLiteral("made by the workspace"));
}

}  // namespace

int CTabManager::init() {
  // The module classes of the other types register here as they join the program.
  registerType<CViewBackend>("CViewBackend");
  registerType<CTab>("CTab");
  registerType<CFrame>("CFrame");
  registerType<CModule>("CModule");
  registerType<CModuleInputIr>("CModuleInputIr");
  registerType<CModuleInputJpg>("CModuleInputJpg");
  registerType<CModuleInputStream>("CModuleInputStream");
  registerType<CModuleTableInput>("CModuleTableInput");
  registerType<CModuleTableMea>("CModuleTableMea");
  registerType<CModuleChartTime>("CModuleChartTime");
  registerType<CModuleChartSpace>("CModuleChartSpace");
  registerType<CPtzPreset>("CPtzPreset");
  registerType<CameraControl>("CameraControl");
  registerType<CModulePtz>("CModulePtz");
  registerType<CModuleChartMesh>("CModuleChartMesh");
  registerType<CModuleTableRecorder>("CModuleTableRecorder");
  registerType<CTabManagerState>("CTabManagerState");
  const int rc = registerType<CTabManager>("CTabManager");
  registerInputQmlTypes();
  return rc < 0 ? rc : 0;
}
