import QtQuick
import QtQuick.Controls
import Kiv 1.0
import Ostrel 1.0
import "Basic/Checks.js" as Checks

// The V7R2K detector utility: the register set as text and the voltage offset to send.
XPopup {
    id: root
    objectName: "deviceUtilV7R2K"
    width: parent ? parent.width : 800
    height: parent ? parent.height : 600
    xinterWidth: 600
    // The register text, the offset's row and the waiting line under the title bar.
    xinterHeight: 340
    xtitle: "V7R2K"
    focus: true
    readonly property var gbl_util: CApp.deviceManager.utilV7R2K

    // The camera as the title names it: its id and address.
    function cameraText() {
        return gbl_util.deviceIp === "" ? gbl_util.deviceId : gbl_util.deviceId + " (" + gbl_util.deviceIp + ")"
    }

    // An answer may come after the view has closed (or the user has turned to another camera):
    // its notice names the camera and the offset it speaks of.
    function notifyOffset(result, volts, noAnswer) {
        const what = cameraText() + ", " + qsTrId("VolOffset") + " " + XUtil.numberText(volts, 3) + " V: "
        if (noAnswer)
            App.notifyError(3, what + qsTrId("SetNoAnswer"))
        else if (result >= 0)
            App.notifyError(0, what + qsTrId("Success"))
        else
            App.notifyError(3, what + XUtil.resultText(result))
    }

    onOpened: {
        xtitle = "V7R2K: " + cameraText()
        inVolOffset.init(gbl_util.volOffset)
    }
    onClicked: close()
    Connections {
        target: root.gbl_util
        // A request that got no answer may still have reached the camera: said as such, never as
        // a plain failure.
        function onVolOffsetDone(result, volts) {
            inVolOffset.init(root.gbl_util.volOffset)
            root.notifyOffset(result, volts, result === -97)
        }
        function onReadBackDone(result) {
            inVolOffset.init(root.gbl_util.volOffset)
            root.notifyOffset(result, root.gbl_util.volOffset, false)
        }
    }
    // However it closes (button or Escape), the camera is logged out.
    onClosed: gbl_util.free()

    Column {
        parent: root.xcontentLoader
        x: 4
        spacing: 4
        // Takes the keyboard from the field being edited, which ends (commits) its edit.
        Item { id: editEnd; width: 0; height: 0 }
        XText {
            objectName: "fpaInfo"
            width: 600 - 8
            height: 220
            text: root.gbl_util.fpaInfo
            font.family: "monospace"
            // Its thirteen lines at their widest fit the box.
            font.pixelSize: 13
            // The detector's report breaks between its values at the box's side rather than
            // running past it or through a number.
            wrapMode: Text.Wrap
        }
        Item {
            width: 600 - 8
            height: 32
            XInputFloat {
                id: inVolOffset
                objectName: "inVolOffset"
                xname: qsTrId("VolOffset")
                xpanelNameWidth: 150
                xpanelValueWidth: 200
                // A value whose count does not fit the register is refused as typed, and so is
                // one with more decimals than shown; a Set shows the offset the camera holds.
                xformat: root.gbl_util.volOffsetDecimals
                xexact: true
                xrule_rangeType: 3
                xrule_rangeMin: root.gbl_util.volOffsetMin
                xrule_rangeMax: root.gbl_util.volOffsetMax
            }
            XButtonText {
                objectName: "btnVolOffsetSet"
                x: 400
                width: 80
                height: 32
                text: qsTrId("Set")
                enabled: !root.gbl_util.waiting
                onClicked: {
                    if (!Checks.writable([inVolOffset], [], editEnd)) {
                        App.notifyError(2, qsTrId("InvalidInput"))
                        return
                    }
                    root.gbl_util.volOffset = inVolOffset.xvalue
                    const r = root.gbl_util.startVolOffset()
                    if (r < 0)
                        App.notifyErrorSimple(r)
                }
            }
            // What the camera holds, read again: after a Set that got no answer the only way to
            // know whether it was applied.
            XButtonText {
                objectName: "btnVolOffsetRead"
                x: 490
                width: 100
                height: 32
                text: qsTrId("ReadBack")
                enabled: !root.gbl_util.waiting
                onClicked: {
                    const r = root.gbl_util.startReadBack()
                    if (r < 0)
                        App.notifyErrorSimple(r)
                }
            }
        }
        // A camera slow to answer: the Set is said to wait until its answer (or the time-out) comes.
        XText {
            objectName: "volOffsetWaiting"
            width: 600 - 8
            height: 24
            visible: root.gbl_util.waiting
            text: qsTrId("SetWaiting")
        }
    }
}
