import QtQuick
import QtQuick.Controls
import Kiv 1.0
import Ostrel 1.0

// Renames a tab; OK writes only a changed name.
DialogBase {
    id: root
    padding: 2
    xtitle: QT_TRID_NOOP("ConfigTabName")

    onXfill: {
        nameBox.text = xtag.viewName
        nameBox.xinvalid = false
    }

    // 0 OK, 1 Cancel.
    function xanswer(index) {
        const tab = xtag
        // A tab without a name cannot be told from the others: refused, the old name stays.
        if (index === 0 && tab && nameBox.text.trim() === "") {
            nameBox.xinvalid = true
            CApp.tabManager.view.subview_openCommon("CommonNotify", qsTrId("InvalidInput"))
            return
        }
        if (index === 0 && tab && nameBox.text !== tab.viewName)
            tab.viewName = nameBox.text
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
