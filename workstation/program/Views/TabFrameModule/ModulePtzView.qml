import QtQuick
import Kiv 1.0
import Ostrel 1.0
import Thermal.Panels 1.0

// The pan-tilt module's view: the camera pad on the module, disabled while a command of the
// module runs and for a module that has no camera.
Rectangle {
    id: root
    property var module: null
    readonly property bool cfg_usable: module !== null && module.ir !== null && !module.control.busy
    property alias grid: pad

    anchors.fill: parent
    anchors.margins: 2
    color: "#111111"

    Component.onCompleted: console.log("create module " + module.viewName)

    CameraPad {
        id: pad
        objectName: "ptzGrid"
        anchors.fill: parent
        anchors.margins: 4
        enabled: root.cfg_usable
        control: root.module ? root.module.control : null
        focusItem: root.module && root.module.ir && root.module.ir.tempCanvas ? root.module.ir.tempCanvas.itemSelected : null
        onInvalidInput: function (rule) { CApp.tabManager.view.subview_openCommon("CommonNotify", qsTrId("InvalidInput") + "\n" + rule) }
    }
}
