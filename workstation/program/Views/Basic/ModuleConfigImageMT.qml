import QtQuick
import QtQuick.Controls
import Kiv 1.0
import Ostrel 1.0
import Thermal.Panels 1.0

// The manual palette range of an image module, written on Apply.
ModuleConfigBase {
    id: root
    objectName: "ModuleConfigImageMT"
    readonly property alias inEnable: panel.rangeEnable
    readonly property alias inTemp0: panel.rangeLow
    readonly property alias inTemp1: panel.rangeHigh
    readonly property alias xrangeValid: panel.rangeValid

    function xopen(module, btn, x, y) {
        xopen_pre(module, btn, x, y)
        // A range that is none yet opens on the picture's own.
        const pd = module.tempCanvas ? module.tempCanvas.paletteData : null
        panel.fill(pd ? { low: pd.gblMin, high: pd.gblMax } : null)
        open()
    }

    // Returns true when something was written.
    function xapply() {
        btnApply.forceActiveFocus()
        const module = cfg_module
        if (!module)
            return false
        // A marked end holds a text that was not taken: the value behind it is not the one shown.
        // Such a text is no change either, so it is told before the changes are looked at.
        if (!panel.valid()) {
            CApp.tabManager.view.subview_openCommon("CommonNotify", qsTrId("InvalidInput"))
            return false
        }
        if (!panel.dirty || !panel.store())
            return false
        module.applyImageConfig()
        if (module.tempCanvas)
            module.tempCanvas.paletteData.updateMan(inEnable.xvalue, inTemp0.xvalue, inTemp1.xvalue)
        return true
    }

    contentItem: Column {
        spacing: 4
        XText { text: qsTrId("IRImage_MT"); font.pointSize: XTheme.font_size_medium }
        XSeperator { width: 400; height: 2 }
        ImageSettingsPanel {
            id: panel
            sections: ["range"]
            writeAtOnce: false
            nameWidth: 150; valueWidth: 250
            config: root.cfg_module ? root.cfg_module.imageConfig : null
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
