pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kiv 1.0
import Ostrel 1.0

// The input table: each input's descriptive data under its name. Removing a row leaves the input
// itself open.
Item {
    id: root
    property var module: null
    readonly property var cfg_fields: [
        [QT_TRID_NOOP("InputBase_inputTypeName"), "inputTypeName"], [QT_TRID_NOOP("InputBase_capturedDate"), "capturedDate"], [QT_TRID_NOOP("InputBase_capturedTime"), "capturedTime"],
        [QT_TRID_NOOP("InputBase_dataSize"), "dataSize"], [QT_TRID_NOOP("InputBase_cameraModel"), "cameraModel"], [QT_TRID_NOOP("InputBase_cameraSerial"), "cameraSerial"],
        [QT_TRID_NOOP("InputBase_lensName"), "lensName"], [QT_TRID_NOOP("InputBase_tempRange"), "tempRange"], [QT_TRID_NOOP("InputBase_shellTemp"), "shellTemp"]]
    property alias list: list
    // The source's kind is a code ("CAMERA", "JPG", "STREAM"): shown in the installed language.
    readonly property var cfg_typeNames: ({ "CAMERA": QT_TRID_NOOP("InputType_CAMERA"), "JPG": QT_TRID_NOOP("InputType_JPG"),
        "STREAM": QT_TRID_NOOP("InputType_STREAM") })
    // Parts of the identity the camera (or the file's camera) did not give say so, not a blank.
    readonly property var cfg_identityFields: ["cameraModel", "cameraSerial", "lensName", "tempRange"]
    function valueText(field, value) {
        if (field === "inputTypeName" && cfg_typeNames[value] !== undefined)
            return qsTrId(cfg_typeNames[value])
        if ((value === undefined || value === null || value === "") && cfg_identityFields.indexOf(field) >= 0)
            return qsTrId("InputBase_notReported")
        return String(value)
    }

    anchors.fill: parent
    anchors.margins: 2

    Component.onCompleted: {
        console.log("create module " + module.viewName)
        list.model = Qt.binding(function () { return root.module ? root.module.inputList : [] })
    }

    Rectangle {
        id: background
        anchors.fill: parent
        color: XTheme.background_color
        ListView {
            id: list
            objectName: "inputList"
            anchors.fill: parent
            clip: true
            ScrollBar.vertical: ScrollBar {}
            delegate: Item {
                id: entry
                required property var modelData
                required property int index
                width: list.width
                height: 120
                Rectangle {
                    width: parent.width
                    height: 30
                    color: "#3b3b43"
                    XText {
                        x: 8
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 46
                        text: entry.modelData.inputNameShort
                        font.bold: true
                        elide: Text.ElideRight
                    }
                    XButtonSvg {
                        objectName: "btnInputDelete" + entry.index
                        anchors.right: parent.right
                        width: 30; height: 30; iconWidth: 24; iconHeight: 24
                        iconSource: "qrc:/Icons/close.svg"
                        _xfgbgbo: XTheme.fgbgbo_delete
                        onClicked: root.module.input_delete(entry.modelData)
                    }
                }
                // The cells' font, to measure their texts by.
                XText { id: probe; visible: false }
                // The six columns' widths (label, value, three times): each column as wide as its
                // widest text and the room left over shared out evenly; in too narrow a table the
                // labels keep their words and the values share what is left by what they need.
                readonly property var cols: {
                    const need = [0, 0, 0, 0, 0, 0]
                    for (let i = 0; i < root.cfg_fields.length; ++i) {
                        const f = root.cfg_fields[i]
                        const c = (i % 3) * 2
                        // A pixel of slack either side: the cut is judged in whole pixels.
                        need[c] = Math.max(need[c], XUtil.textWidth(qsTrId(f[0]), probe.font) + 2)
                        need[c + 1] = Math.max(need[c + 1], XUtil.textWidth(root.valueText(f[1], entry.modelData[f[1]]), probe.font) + 2)
                    }
                    const room = Math.max(0, entry.width - 4 - 5 * 4)
                    const total = need.reduce((a, b) => a + b, 0)
                    if (total <= room)
                        return need.map(w => w + (room - total) / 6)
                    const labels = need[0] + need[2] + need[4]
                    if (labels >= room)
                        return need.map(w => w * room / total)
                    const values = total - labels
                    return need.map((w, k) => k % 2 === 0 ? w : w * (room - labels) / values)
                }
                Row {
                    y: 30
                    Repeater {
                        model: 6
                        Rectangle {
                            required property int index
                            width: entry.cols[index] + 4
                            height: 90
                            color: index % 2 === 0 ? "#2f2f37" : "#48484f"
                        }
                    }
                }
                // A 3 x 6 grid of label and value pairs with 2-pixel margins around each cell.
                Grid {
                    x: 2; y: 32
                    columns: 6
                    spacing: 4
                    Repeater {
                        model: root.cfg_fields.length * 2
                        // Values too long for their cell (a serial, a size) are cut in their middle.
                        XTextName {
                            required property int index
                            readonly property var field: root.cfg_fields[Math.floor(index / 2)]
                            width: entry.cols[index % 6]
                            height: 26
                            verticalAlignment: Text.AlignVCenter
                            objectName: index % 2 === 0 ? "" : "value_" + field[1]
                            // A camera tells its identity at login, which may end after the
                            // table is made: the values follow their input.
                            xwhole: index % 2 === 0 ? qsTrId(field[0]) : root.valueText(field[1], entry.modelData[field[1]])
                        }
                    }
                }
            }
        }
    }

    XButtonSvg {
        objectName: "btnCopyImage"
        x: root.width - 50; y: root.height - 50
        width: 40; height: 40
        iconSource: "qrc:/Icons/image.svg"; xtip: qsTrId("CopyToClipboardAsImage")
        onClicked: CApp.grab(background, "")
    }
}
