import QtQuick
import Kiv 1.0

// The question asked before a command that cannot be taken back (restart, factory settings):
// the title names it, a sentence (when given) says what it will do; OK runs the action it was
// asked for, once; Cancel, the close button and Escape only close it.
XPopup {
    id: confirm
    property var _callback: null
    property string xmessage: ""
    xinterWidth: 400
    xinterHeight: xmessage === "" ? 100 : 100 + message.height + 8
    // Keys go to the question at once: Escape answers it without a click first.
    focus: true

    function ask(title, cb, msg) {
        xtitle = title
        xmessage = msg ? msg : ""
        _callback = cb
        open()
    }

    XText {
        id: message
        objectName: "confirmMessage"
        parent: confirm.xcontentLoader
        x: 10
        y: 4
        width: 400 - 20
        visible: confirm.xmessage !== ""
        wrapMode: Text.Wrap
        text: confirm.xmessage
    }

    onClicked: close()
    // However it closes (button, title bar, Escape), no callback is left behind.
    onClosed: _callback = null

    Row {
        parent: confirm.xcontentLoader
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 11
        spacing: 10
        XButtonText {
            objectName: "btnConfirmOk"
            width: 100
            height: 32
            text: qsTrId("OK")
            onClicked: {
                const cb = confirm._callback
                confirm.close()
                if (cb)
                    cb()
            }
        }
        XButtonText {
            objectName: "btnConfirmCancel"
            width: 100
            height: 32
            text: qsTrId("Cancel")
            onClicked: confirm.close()
        }
    }
}
