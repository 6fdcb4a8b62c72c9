import QtQuick
import QtQuick.Controls
import Kiv 1.0
import Ostrel 1.0

// Renames a module; OK writes only a changed name, and the frame's module box shows it.
DialogBase {
    id: root
    xtitle: QT_TRID_NOOP("ConfigModuleName")

    onXfill: {
        nameBox.text = xtag.viewName
        nameBox.xinvalid = false
    }

    // 0 OK, 1 Cancel.
    function xanswer(index) {
        const module = xtag
        // A module without a name cannot be told from the others in its frame: refused, the old
        // name stays.
        if (index === 0 && module && nameBox.text.trim() === "") {
            nameBox.xinvalid = true
            CApp.tabManager.view.subview_openCommon("CommonNotify", qsTrId("InvalidInput"))
            return
        }
        if (index === 0 && module && nameBox.text !== module.viewName) {
            module.viewName = nameBox.text
            if (module.frame && module.frame.view)
                module.frame.view.module_select()
        }
        xclose()
    }

    XTextBox {
        id: nameBox
        objectName: "nameBox"
        width: 400
        height: 40
        // Set by OK for a name that is empty; any edit lifts it.
        property bool xinvalid: false
        onTextEdited: xinvalid = false
        Rectangle {
            objectName: "invalidFrame"
            anchors.fill: parent
            color: "transparent"
            border.width: 1
            border.color: "#ff0000"
            visible: nameBox.xinvalid
        }
    }
    DialogButtonBar {
        objectName: "buttonBar"
        xtexts: [QT_TRID_NOOP("OK"), QT_TRID_NOOP("Cancel")]
        onXclicked: function (index) { root.xanswer(index) }
    }
}
