import QtQuick
import QtQuick.Controls
import Kiv 1.0
import Ostrel 1.0
import "Basic"
import "Basic/Checks.js" as Checks

// The bad-point list editor: a local file of pixel positions, no camera.
XPopup {
    id: root
    objectName: "deviceCom"
    width: parent ? parent.width : 1200
    height: parent ? parent.height : 800
    xinterWidth: 652
    xinterHeight: 450
    xtitle: qsTrId("DeviceCom")
    focus: true
    readonly property var gbl_comEditor: CApp.deviceManager.comEditor
    // The one point handed to the editor, which keeps a copy of it.
    property CComPoint m_point: CComPoint {}

    function fn_open_bad(fn) {
        if (gbl_comEditor.load(fn) === 0) {
            inDeviceId.init(gbl_comEditor.deviceId)
            inWidth.init(gbl_comEditor.deviceWidth)
            inHeight.init(gbl_comEditor.deviceHeight)
        }
    }

    // Whether the inputs an action uses may be used: none of them marked, the edit in progress
    // ended. An input the action does not use (the point being typed, for a save) never stops it.
    function writable(inputs) {
        if (Checks.writable(inputs, [], editEnd))
            return true
        App.notifyError(2, qsTrId("InvalidInput"))
        return false
    }

    // Adds the typed point when it lies on the detector (0 <= x < width, 0 <= y < height, where a
    // size is given: 0 leaves it open); a point off it marks the coordinate and is not added.
    function addPoint() {
        if (!writable([inWidth, inHeight, inX, inY]))
            return
        const inside = (input, size) => input.xvalue >= 0 && (size <= 0 || input.xvalue < size)
        const okX = inside(inX, inWidth.xvalue), okY = inside(inY, inHeight.xvalue)
        inX.xrule_isInputValid = okX
        inY.xrule_isInputValid = okY
        if (!okX || !okY) {
            App.notifyError(2, qsTrId("InvalidInput"))
            return
        }
        root.m_point.x = inX.xvalue
        root.m_point.y = inY.xvalue
        const r = root.gbl_comEditor.point_create(root.m_point)
        if (r < 0)
            App.notifyErrorCode(r)
    }

    // The file holds the detector's id and size and the listed points, not the point being typed.
    function fn_save_bad(fn) {
        if (!writable([inDeviceId, inWidth, inHeight]))
            return
        gbl_comEditor.deviceId = inDeviceId.xvalue
        gbl_comEditor.deviceWidth = inWidth.xvalue
        gbl_comEditor.deviceHeight = inHeight.xvalue
        App.notifySaved(gbl_comEditor.save(fn), fn)
    }

    Component.onCompleted: gbl_comEditor.point_clear()
    onClicked: close()

    Row {
        id: form
        parent: root.xcontentLoader
        x: 4
        spacing: 4
        // Takes the keyboard from a field being edited, which ends (commits) its edit.
        Item { id: editEnd; width: 0; height: 0 }
        XListView {
            id: pointTable
            objectName: "pointTable"
            width: 300
            height: 450 - 50
            model: root.gbl_comEditor.pointList
            xcolumnWidthArray: [0.5, 0.5]
            xcolumnNameArray: [qsTrId("X"), qsTrId("Y")]
            delegate: XListRow {
                id: row
                objectName: "point" + index
                required property var modelData
                xview: pointTable
                xrow: Row {
                    XListCellText { xtext: String(row.modelData.x) }
                    XListCellText { xtext: String(row.modelData.y) }
                }
            }
            Connections {
                target: root.gbl_comEditor
                function onPointListChanged() {
                    pointTable.xcurrentRow = root.gbl_comEditor.pointList.length > 0 ? 0 : -1
                }
            }
        }
        XGrid {
            width: 332
            height: 450 - 50
            rows: 8
            columns: 1
            rowHeightArray: [50, 50, 50, 50, 50, 50, 0.1, 50]
            unitMargin: 4
            XInputString { id: inDeviceId; objectName: "inDeviceId"; xname: qsTrId("DeviceId"); xpanelNameWidth: 120; xpanelValueWidth: 200 }
            // A point is two 16-bit coordinates; Add also keeps it within the detector's size.
            XInputInt {
                id: inWidth; objectName: "inWidth"; xname: qsTrId("DataWidth"); xpanelNameWidth: 120; xpanelValueWidth: 200
                readonly property var xfield: root.gbl_comEditor.fieldInfo("deviceWidth")
                xrule_rangeType: 3; xrule_rangeMin: xfield.min; xrule_rangeMax: xfield.max
            }
            XInputInt {
                id: inHeight; objectName: "inHeight"; xname: qsTrId("DataHeight"); xpanelNameWidth: 120; xpanelValueWidth: 200
                readonly property var xfield: root.gbl_comEditor.fieldInfo("deviceHeight")
                xrule_rangeType: 3; xrule_rangeMin: xfield.min; xrule_rangeMax: xfield.max
            }
            XInputInt {
                id: inX; objectName: "inX"; xname: qsTrId("X"); xpanelNameWidth: 120; xpanelValueWidth: 200
                readonly property var xfield: root.m_point.fieldInfo("x")
                // On the detector given (its width, when one is), so the range said is the real one.
                xrule_rangeType: 3; xrule_rangeMin: xfield.min
                xrule_rangeMax: Checks.lastOnDetector(xfield.max, inWidth.xvalue)
            }
            XInputInt {
                id: inY; objectName: "inY"; xname: qsTrId("Y"); xpanelNameWidth: 120; xpanelValueWidth: 200
                readonly property var xfield: root.m_point.fieldInfo("y")
                xrule_rangeType: 3; xrule_rangeMin: xfield.min
                xrule_rangeMax: Checks.lastOnDetector(xfield.max, inHeight.xvalue)
            }
            Row {
                spacing: 4
                XButtonText {
                    objectName: "btnAdd"
                    width: 160; height: 40
                    text: qsTrId("Add")
                    onClicked: root.addPoint()
                }
                XButtonText {
                    objectName: "btnDelete"
                    width: 160; height: 40
                    text: qsTrId("Delete")
                    onClicked: {
                        const list = root.gbl_comEditor.pointList
                        const cur = pointTable.xcurrentRow
                        if (cur >= 0 && cur < list.length)
                            root.gbl_comEditor.point_delete(list[cur])
                    }
                }
            }
            Item {}
            Row {
                spacing: 4
                XButtonText {
                    objectName: "btnLoadBad"
                    width: 160; height: 40
                    text: qsTrId("Load") + " .bad"
                    onClicked: App.openFileDialog(3, root)
                }
                XButtonText {
                    objectName: "btnSaveBad"
                    width: 160; height: 40
                    text: qsTrId("Save") + " .bad"
                    onClicked: App.openFileDialog(4, root)
                }
            }
        }
    }
}
