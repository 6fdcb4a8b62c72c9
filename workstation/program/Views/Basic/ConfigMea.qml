import QtQuick
import QtQuick.Controls
import Kiv 1.0
import Ostrel 1.0
import Thermal.Panels 1.0
import ".."

// Edits one measurement item. Nothing is written before OK; OK writes what the panel offers,
// keeps the item's reflected temperature, and stays open while an input holds a value the item
// would refuse.
DialogBase {
    id: root
    objectName: "configMea"
    xtitle: QT_TRID_NOOP("ConfigMea")

    onXfill: {
        panel.item = xtag
        panel.fill()
    }
    onXclosing: panel.item = null

    // 0 OK, 1 Cancel.
    function xanswer(index) {
        if (index === 0) {
            xcommit()
            // A refused value stays marked and the dialog open; the notice names the rule.
            if (!panel.store()) {
                CApp.tabManager.view.subview_openCommon("CommonNotify", qsTrId("InvalidInput") + "\n" + panel.refusal())
                return
            }
        }
        xclose()
    }

    MeaItemPanel {
        id: panel
        writeAtOnce: false
        nameWidth: 150; valueWidth: 250
        textPosList: CApp.commonManager.textPosList
    }
    DialogButtonBar {
        objectName: "buttonBar"
        xtexts: [QT_TRID_NOOP("OK"), QT_TRID_NOOP("Cancel")]
        onXclicked: function (index) { root.xanswer(index) }
    }
}
