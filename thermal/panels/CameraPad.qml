pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kiv 1.0
import "Limits.js" as Limits

// A live camera's controls: manual, automatic and motor focus, the filter wheel, the pan-tilt pad
// with speed and light, the head's position and the presets. Every button runs one command of
// `control` (the camera control of the device tool's device or of the workstation's pan-tilt
// module; argumentRange gives the numbers each command takes). The groups stand side by
// side where the width allows, else one below the other, scrolled. A box whose text is not a
// number its command takes is marked, names its rule in its tip and sends nothing;
// `invalidInput(rule)` then lets the program say so in words. The user disables the pad while a
// command runs.
Flickable {
    id: root
    // A CameraControl (thermal/CameraControl.h). Each program registers that type in its own
    // module; a shared panel imports neither, so the property is untyped.
    property var control: null
    // The item automatic focus aims at (the canvas's selected item), or null for the whole picture.
    property var focusItem: null
    property int m_filterCur: 0
    // The groups (focus and filter, pan-tilt, presets) stand side by side as far as the width
    // takes them at their narrowest, and share the width there is.
    property int cfg_minWidth: 220
    readonly property int cfg_columns: Math.max(1, Math.min(3, Math.floor((width - 12 + groups.spacing) / (cfg_minWidth + groups.spacing))))
    readonly property int cfg_width: Math.floor((width - 12 - (cfg_columns - 1) * groups.spacing) / cfg_columns)
    signal invalidInput(string rule)

    function argRange(method, act) {
        return control ? control.argumentRange(method, act === undefined ? -1 : act) : ({ min: 0, max: 0 })
    }
    readonly property var cfg_filterRange: argRange("filterGoto")
    readonly property var cfg_speedRange: argRange("ptzControl", 0)

    contentWidth: width
    contentHeight: groups.height
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {
        objectName: "controlScrollBar"
        policy: root.contentHeight > root.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        width: 10
    }

    component Head: XHead {
        width: root.cfg_width
        height: 30
        xfontSize: 14
    }
    component Icon: XButtonSvg {
        iconWidth: 24
        iconHeight: 24
    }
    component Value: XText {
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    // A number box of a command: its text is the number sent, a whole number within the bounds
    // of the command's argument (xrange: argumentRange); anything else marks the box and sends
    // nothing. The box shows what was typed, never a value written back over it.
    component NumberBox: XTextBox {
        id: numberBox
        property var xrange: ({ min: 0, max: 0 })
        readonly property real xmin: xrange.min
        readonly property real xmax: xrange.max
        readonly property real xnumber: Limits.parseIntIn(text, xmin, xmax)
        readonly property bool xvalid: !isNaN(xnumber)
        // The box's rule in words; its tip says it while the box is marked, under the mouse or
        // while typed into.
        readonly property string xrule: qsTrId("ValueRange") + " [" + xmin + ", " + xmax + "]"
        ToolTip.text: xvalid ? xwholeTip : xrule
        ToolTip.visible: xvalid ? xwholeTip !== "" && hovered && !activeFocus : hovered || activeFocus
        horizontalAlignment: TextInput.AlignHCenter
        Rectangle {
            anchors.fill: parent
            color: "transparent"
            border.width: 1
            border.color: "#ff0000"
            visible: !numberBox.xvalid
        }
    }

    // Runs `send` with the boxes' numbers when every box holds a valid one. The typed text is
    // read here itself: a click right after typing comes before any edit has ended.
    function sendNumbers(boxes, send) {
        for (const b of boxes)
            if (!b.xvalid) {
                root.invalidInput(b.xrule)
                return
            }
        send(...boxes.map(b => b.xnumber))
    }

    Flow {
        id: groups
        width: root.width - 12
        spacing: 8

        Column {
            id: focusGroup
            width: root.cfg_width
            spacing: 4
            Head { xtext: qsTrId("FocusMF") }
            XGrid {
                width: root.cfg_width
                height: 80
                rows: 2
                columns: 3
                Icon { objectName: "btnFocusNear"; iconSource: "qrc:/Icons/minus.svg"; xtip: qsTrId("FocusDeltaNear"); onClicked: root.control.focusMFDelta(-100) }
                Item {}
                Icon { objectName: "btnFocusFar"; iconSource: "qrc:/Icons/plus.svg"; xtip: qsTrId("FocusDeltaFar"); onClicked: root.control.focusMFDelta(100) }
                Icon { iconSource: "qrc:/Icons/minus.svg"; xtip: qsTrId("FocusContiNear"); onClicked: root.control.focusMFConti(2) }
                Icon { iconSource: "qrc:/Icons/stop.svg"; xtip: qsTrId("FocusContiStop"); onClicked: root.control.focusMFConti(0) }
                Icon { iconSource: "qrc:/Icons/plus.svg"; xtip: qsTrId("FocusContiFar"); onClicked: root.control.focusMFConti(1) }
            }

            Head { xtext: qsTrId("FocusAF") }
            Icon {
                objectName: "btnFocusAF"
                width: 40
                height: 30
                iconSource: "qrc:/Icons/focus-auto.svg"
                onClicked: root.control.focusAF(root.focusItem)
            }

            Head { xtext: qsTrId("FocusXF") }
            XGrid {
                width: root.cfg_width
                height: 80
                rows: 2
                columns: 3
                Icon { iconSource: "qrc:/Icons/minus.svg"; xtip: qsTrId("FocusDeltaNear"); onClicked: root.control.focusXFRel(-100) }
                Value { text: root.control ? root.control.xfCur : "" }
                Icon { iconSource: "qrc:/Icons/plus.svg"; xtip: qsTrId("FocusDeltaFar"); onClicked: root.control.focusXFRel(100) }
                Item {}
                NumberBox { id: xfBox; objectName: "xfBox"; text: "0"; xrange: root.argRange("focusXFAbs") }
                XButtonText { objectName: "btnXFSet"; text: qsTrId("Set"); onClicked: root.sendNumbers([xfBox], x => root.control.focusXFAbs(x)) }
            }

            Head { xtext: qsTrId("FilterIR") }
            XGrid {
                width: root.cfg_width
                height: 80
                rows: 2
                columns: 3
                XButtonText { text: qsTrId("Reset"); onClicked: root.control.filterReset(10000) }
                Value { text: root.control ? root.control.filterCur : "" }
                XButtonText { text: qsTrId("Get"); onClicked: root.control.filterGoto(-1) }
                XSlider {
                    objectName: "filterSlider"
                    from: root.cfg_filterRange.min
                    to: root.cfg_filterRange.max
                    stepSize: 1
                    snapMode: Slider.SnapAlways
                    value: root.m_filterCur
                    onMoved: root.m_filterCur = Math.round(value)
                }
                Value { text: root.m_filterCur.toFixed(0) }
                XButtonText { text: qsTrId("Set"); onClicked: root.control.filterGoto(root.m_filterCur) }
            }
        }

        Column {
            id: ptzGroup
            width: root.cfg_width
            spacing: 4
            Head { xtext: qsTrId("PTZ") }
            XGrid {
                width: root.cfg_width
                height: 150
                rows: 3
                columns: 3
                Icon { objectName: "ptz5"; iconSource: "qrc:/Icons/arrow-top-left.svg"; onClicked: root.control.ptzControl(5, root.control.ptzSpeed) }
                Icon { objectName: "ptz1"; iconSource: "qrc:/Icons/arrow-up.svg"; onClicked: root.control.ptzControl(1, root.control.ptzSpeed) }
                Icon { objectName: "ptz6"; iconSource: "qrc:/Icons/arrow-top-right.svg"; onClicked: root.control.ptzControl(6, root.control.ptzSpeed) }
                Icon { objectName: "ptz3"; iconSource: "qrc:/Icons/arrow-left.svg"; onClicked: root.control.ptzControl(3, root.control.ptzSpeed) }
                Icon { objectName: "ptz0"; iconSource: "qrc:/Icons/stop.svg"; onClicked: root.control.ptzControl(0, root.control.ptzSpeed) }
                Icon { objectName: "ptz4"; iconSource: "qrc:/Icons/arrow-right.svg"; onClicked: root.control.ptzControl(4, root.control.ptzSpeed) }
                Icon { objectName: "ptz7"; iconSource: "qrc:/Icons/arrow-bottom-left.svg"; onClicked: root.control.ptzControl(7, root.control.ptzSpeed) }
                Icon { objectName: "ptz2"; iconSource: "qrc:/Icons/arrow-down.svg"; onClicked: root.control.ptzControl(2, root.control.ptzSpeed) }
                Icon { objectName: "ptz8"; iconSource: "qrc:/Icons/arrow-bottom-right.svg"; onClicked: root.control.ptzControl(8, root.control.ptzSpeed) }
            }
            Row {
                height: 30
                spacing: 4
                XSlider {
                    objectName: "speedSlider"
                    width: root.cfg_width - 68
                    height: 30
                    from: root.cfg_speedRange.min
                    to: root.cfg_speedRange.max
                    stepSize: 1
                    value: root.control ? root.control.ptzSpeed : from
                    onMoved: root.control.ptzSpeed = Math.round(value)
                }
                Value { width: 60; height: 30; text: root.control ? root.control.ptzSpeed.toFixed(0) : "" }
            }
            Row {
                height: 36
                spacing: 4
                // The light's level travels in the command's one-byte argument: a level beyond it
                // is refused where it was typed, never cut to the byte.
                NumberBox {
                    id: lightBox
                    objectName: "lightBox"
                    width: root.cfg_width - 104
                    height: 32
                    xrange: root.argRange("ptzControl", 30)
                    Component.onCompleted: text = root.control ? String(root.control.ptzLight) : "0"
                    onTextEdited: {
                        const v = Limits.parseIntIn(text, xmin, xmax)
                        if (!isNaN(v))
                            root.control.ptzLight = v
                    }
                }
                XButtonText {
                    objectName: "btnSetLight"
                    width: 100; height: 32
                    text: qsTrId("SetLight")
                    onClicked: root.sendNumbers([lightBox], v => root.control.ptzControl(30, v))
                }
            }
            XSeperator { width: root.cfg_width; height: 1 }
            XGrid {
                width: root.cfg_width
                height: 100
                rows: 3
                columns: 3
                Value { objectName: "ptzPanHead"; text: qsTrId("Ptz_panHead") }
                Value { objectName: "ptzTiltHead"; text: qsTrId("Ptz_tiltHead") }
                Item {}
                Value { objectName: "ptzPan"; text: root.control ? root.control.ptzPan : "" }
                Value { objectName: "ptzTilt"; text: root.control ? root.control.ptzTilt : "" }
                XButtonText { objectName: "btnGet"; text: qsTrId("Get"); onClicked: root.control.ptzGetPTZ() }
                NumberBox { id: panBox; objectName: "panBox"; text: "0"; xrange: root.argRange("ptzSetPTZ") }
                NumberBox { id: tiltBox; objectName: "tiltBox"; text: "0"; xrange: root.argRange("ptzSetPTZ") }
                XButtonText {
                    objectName: "btnPtzSet"
                    text: qsTrId("Set")
                    onClicked: root.sendNumbers([panBox, tiltBox], (pan, tilt) => root.control.ptzSetPTZ(pan, tilt, 0))
                }
            }
        }

        ListView {
            id: presetList
            objectName: "presetList"
            width: root.cfg_width
            // Whole rows only, as tall as the other groups allow: no row lies across its bottom.
            readonly property real room: Math.max(ptzGroup.height, focusGroup.height)
            height: Math.max(rowHeight, Math.floor((room + spacing) / (rowHeight + spacing)) * (rowHeight + spacing) - spacing)
            readonly property int rowHeight: 30
            clip: true
            spacing: 4
            snapMode: ListView.SnapToItem
            model: root.control ? root.control.ptzPresetList : []
            ScrollBar.vertical: ScrollBar {}
            delegate: Rectangle {
                id: presetRow
                objectName: "preset" + modelData.presetId
                required property var modelData
                width: presetList.width - 8
                height: presetList.rowHeight
                color: XTheme.form_colors4[0]
                XText { x: 4; anchors.verticalCenter: parent.verticalCenter; text: presetRow.modelData.presetId }
                XText { x: 50; anchors.verticalCenter: parent.verticalCenter; text: presetRow.modelData.presetName }
                XButtonSvg {
                    objectName: "btnPresetGoTo"
                    x: presetRow.width - 60
                    y: 5
                    width: 20
                    height: 20
                    iconWidth: 14
                    iconHeight: 14
                    iconSource: "qrc:/Icons/redo.svg"
                    onClicked: root.control.ptzControl(17, presetRow.modelData.presetId)
                }
                XButtonSvg {
                    x: presetRow.width - 30
                    y: 5
                    width: 20
                    height: 20
                    iconWidth: 14
                    iconHeight: 14
                    iconSource: "qrc:/Icons/cog.svg"
                    onClicked: root.control.ptzControl(15, presetRow.modelData.presetId)
                }
            }
        }
    }
}
