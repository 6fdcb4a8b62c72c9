import QtQuick
import QtQuick.Controls
import Kiv 1.0
import Ostrel 1.0
import Thermal.Panels 1.0

// The colour-temperature marking of an image module, written on Apply.
ModuleConfigBase {
    id: root
    objectName: "ModuleConfigImageCT"
    readonly property alias inType: panel.bandType
    readonly property alias inTemp0: panel.bandLow
    readonly property alias inTemp1: panel.bandHigh
    readonly property alias xrangeValid: panel.bandValid
    readonly property alias inColor0: panel.bandColor0
    readonly property alias inColor1: panel.bandColor1

    function xopen(module, btn, x, y) {
        xopen_pre(module, btn, x, y)
        panel.fill()
        open()
    }

    function xapply() {
        btnApply.forceActiveFocus()
        const module = cfg_module
        if (!module)
            return false
        // A marked end holds a text that was not taken: the value behind it is not the one shown.
        if (!panel.valid()) {
            CApp.tabManager.view.subview_openCommon("CommonNotify", qsTrId("InvalidInput"))
            return false
        }
        if (!panel.dirty || !panel.store())
            return false
        module.applyImageConfig()
        return true
    }

    contentItem: Column {
        spacing: 4
        XText { text: qsTrId("IRImage_CT"); font.pointSize: XTheme.font_size_medium }
        XSeperator { width: 400; height: 2 }
        ImageSettingsPanel {
            id: panel
            sections: ["band"]
            writeAtOnce: false
            nameWidth: 150; valueWidth: 250
            config: root.cfg_module ? root.cfg_module.imageConfig : null
            colorTempList: CApp.commonManager.colorTempList
        }
        Item {
            width: 404; height: 30
            XButtonText {
                id: btnApply
                objectName: "btnApply"
                anchors.right: parent.right
                width: 80; height: 30
                text: qsTrId("Apply")
                onClicked: root.xapply()
            }
        }
    }
}
