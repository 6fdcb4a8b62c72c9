import QtQuick
import QtQuick.Controls
import Kiv 1.0
import Ostrel 1.0
import Thermal.Panels 1.0

// The image settings of an image module; each change is written and applied at once.
ModuleConfigBase {
    id: root
    objectName: "ModuleConfigImage"

    function xopen(module, btn, x, y) {
        xopen_pre(module, btn, x, y)
        panel.fill()
        open()
    }

    contentItem: Column {
        spacing: 4
        XText { text: qsTrId("IRImage"); font.pointSize: XTheme.font_size_medium }
        XSeperator { width: 400; height: 2 }
        ImageSettingsPanel {
            id: panel
            sections: ["stretch"]
            nameWidth: 170; valueWidth: 230
            config: root.cfg_module ? root.cfg_module.imageConfig : null
            strechList: CApp.commonManager.strechList
            onEdited: root.cfg_module.applyImageConfig()
        }
    }
}
