import QtQuick
import QtQuick.Controls
import Kiv 1.0
import Ostrel 1.0
import "Basic"
import "Basic/Checks.js" as Checks

// The lens calibration table of the logged-in camera (block 5) or of a ".weiju" file.
XPopup {
    id: root
    objectName: "deviceWeiJu"
    width: parent ? parent.width : 1200
    height: parent ? parent.height : 800
    xinterWidth: 700
    xinterHeight: 730
    xtitle: qsTrId("DeviceWeiJu")
    focus: true
    readonly property var gbl_weijuEditor: CApp.deviceManager.weijuEditor
    readonly property var xmodel: gbl_weijuEditor.file
    property int cfg_len1_env_count: 0
    property int cfg_len1_bb_count: 0
    property int cfg_len2_bb_count: 0

    function model2view() {
        inEnvCount.init(xmodel.len1_env_count)
        inMode.init(xmodel.cali_mode)
        inShell0.init(xmodel.len1_shell0)
        inShell1.init(xmodel.len1_shell1)
        inShell2.init(xmodel.len1_shell2)
        inShell3.init(xmodel.len1_shell3)
        inLen1Count.init(xmodel.len1_bb_count)
        inLen2Count.init(xmodel.len2_bb_count)
        cfg_len1_env_count = xmodel.len1_env_count
        cfg_len1_bb_count = xmodel.len1_bb_count
        cfg_len2_bb_count = xmodel.len2_bb_count
    }

    function view2model() {
        xmodel.cali_mode = inMode.xvalue
        xmodel.len1_env_count = inEnvCount.xvalue
        xmodel.len1_shell0 = inShell0.xvalue
        xmodel.len1_shell1 = inShell1.xvalue
        xmodel.len1_shell2 = inShell2.xvalue
        xmodel.len1_shell3 = inShell3.xvalue
        xmodel.len1_bb_count = inLen1Count.xvalue
        xmodel.len2_bb_count = inLen2Count.xvalue
    }

    function _inside(item, ancestor) {
        for (let p = item; p; p = p.parent)
            if (p === ancestor)
                return true
        return false
    }

    function _modeName(mode) {
        const list = gbl_weijuEditor.caliModeList
        for (let i = 0; i < list.length; ++i)
            if (list[i].value === mode)
                return list[i].name
        return String(mode)
    }

    // Whether the values may go out: nothing marked, the edit in progress ended. Both tables go
    // out whatever the mode, but only the chosen mode's table shows: a bad cell in the other one
    // is named (mode, row, column) in the notice, and the mode chosen stays; one in the table
    // shown is brought into view, where it is marked.
    function writable() {
        const tables = [len1Table, len2Table]
        if (Checks.writable([form], tables, editEnd))
            return true
        const hidden = tables.filter(t => t.xmode !== inMode.xvalue)
        const markedHere = Checks.invalidInputs(form).some(i => !hidden.some(t => _inside(i, t)))
        for (const t of tables) {
            const bad = t.xfirstBad()
            if (bad === null)
                continue
            if (hidden.indexOf(t) < 0)
                t._xlist.positionViewAtIndex(bad.row, ListView.Contain)
            else if (!markedHere && !tables.some(s => hidden.indexOf(s) < 0 && s.xfirstBad() !== null)) {
                App.notifyError(2, qsTrId("InvalidInMode").arg(qsTrId("WeiJu_cali_mode")).arg(_modeName(t.xmode))
                                .arg(bad.row + 1).arg(t.xcolumnNameArray[bad.column + 1]))
                return false
            }
        }
        App.notifyError(2, qsTrId("InvalidInput"))
        return false
    }

    function report(r) {
        App.notifyErrorSimple(r >= 0 ? 0 : r)
    }

    function fn_open_weiju(fn) {
        const r = gbl_weijuEditor.load(fn)
        if (r >= 0)
            model2view()
        report(r)
    }

    function fn_save_weiju(fn) {
        if (!writable())
            return
        view2model()
        App.notifySaved(gbl_weijuEditor.save(fn), fn)
    }

    onOpened: {
        xtitle = App.cameraTitle(qsTrId("DeviceWeiJu"))
        model2view()
    }
    onClicked: close()
    // However it closes (button or Escape), the camera is logged out.
    onClosed: gbl_weijuEditor.free()

    Column {
        id: form
        parent: root.xcontentLoader
        x: 5
        spacing: 5
        // Takes the keyboard from a cell or field being edited, which ends (commits) its edit.
        Item { id: editEnd; width: 0; height: 0 }
        Row {
            XInputFloatSlider {
                id: inEnvCount
                objectName: "inEnvCount"
                width: 345; height: 40
                xname: qsTrId("WeiJu_len1_env_count")
                xpanelNameWidth: 150; xpanelValueWidth: 190
                readonly property var xfield: root.xmodel.fieldInfo("len1_env_count")
                xmin: xfield.min; xmax: xfield.max
                onXvalueChanged: root.cfg_len1_env_count = xvalue
            }
            XInputEnum {
                id: inMode
                objectName: "inMode"
                width: 345; height: 40
                xname: qsTrId("WeiJu_cali_mode")
                xpanelNameWidth: 150; xpanelValueWidth: 190
                xoptions: root.gbl_weijuEditor.caliModeList
            }
        }
        Row {
            XInputFloat {
                id: inShell0; objectName: "inShell0"; xexact: true
                readonly property var xfield: root.xmodel.fieldInfo("len1_shell0")
                xrule_rangeType: 3; xrule_rangeMin: xfield.min; xrule_rangeMax: xfield.max; xformat: xfield.decimals
                width: 345; height: 40; xname: qsTrId("WeiJu_len1_shell0"); xpanelNameWidth: 150; xpanelValueWidth: 190
            }
            XInputFloat {
                id: inShell1; objectName: "inShell1"; xexact: true
                readonly property var xfield: root.xmodel.fieldInfo("len1_shell1")
                xrule_rangeType: 3; xrule_rangeMin: xfield.min; xrule_rangeMax: xfield.max; xformat: xfield.decimals
                width: 345; height: 40; xname: qsTrId("WeiJu_len1_shell1"); xpanelNameWidth: 150; xpanelValueWidth: 190
            }
        }
        Row {
            XInputFloat {
                id: inShell2; objectName: "inShell2"; xexact: true
                readonly property var xfield: root.xmodel.fieldInfo("len1_shell2")
                xrule_rangeType: 3; xrule_rangeMin: xfield.min; xrule_rangeMax: xfield.max; xformat: xfield.decimals
                width: 345; height: 40; xname: qsTrId("WeiJu_len1_shell2"); xpanelNameWidth: 150; xpanelValueWidth: 190
            }
            XInputFloat {
                id: inShell3; objectName: "inShell3"; xexact: true
                readonly property var xfield: root.xmodel.fieldInfo("len1_shell3")
                xrule_rangeType: 3; xrule_rangeMin: xfield.min; xrule_rangeMax: xfield.max; xformat: xfield.decimals
                width: 345; height: 40; xname: qsTrId("WeiJu_len1_shell3"); xpanelNameWidth: 150; xpanelValueWidth: 190
            }
        }
        // The block of the chosen mode; mode 1 keeps its place empty. The tables scroll, so that
        // the block and the buttons fit the box below its title bar.
        Item {
            width: 690
            height: 500
            Column {
                visible: inMode.xvalue === 2
                spacing: 5
                XInputFloatSlider {
                    id: inLen1Count
                    objectName: "inLen1Count"
                    width: 345; height: 40
                    xname: qsTrId("WeiJu_len1_bb_count")
                    xpanelNameWidth: 150; xpanelValueWidth: 190
                    readonly property var xfield: root.xmodel.fieldInfo("len1_bb_count")
                    xmin: xfield.min; xmax: xfield.max
                    onXvalueChanged: root.cfg_len1_bb_count = xvalue
                }
                CaliTable {
                    id: len1Table
                    objectName: "len1Table"
                    readonly property int xmode: 2
                    width: 690; height: 455
                    model: root.xmodel.len1_bb_array
                    xcount: root.cfg_len1_bb_count
                    xcolumnWidthArray: [50, 0.25, 0.2, 0.2, 0.2, 0.2]
                    xcolumnNameArray: ["", qsTrId("Blackbody") + " ℃", qsTrId("Temp") + "0 ℃", qsTrId("Temp") + "1 ℃",
                        qsTrId("Temp") + "2 ℃", qsTrId("Temp") + "3 ℃"]
                    xprops: ["blackbody", "temp0", "temp1", "temp2", "temp3"]
                }
            }
            Column {
                visible: inMode.xvalue === 3
                spacing: 5
                XInputFloatSlider {
                    id: inLen2Count
                    objectName: "inLen2Count"
                    width: 345; height: 40
                    xname: qsTrId("WeiJu_len2_bb_count")
                    xpanelNameWidth: 150; xpanelValueWidth: 190
                    readonly property var xfield: root.xmodel.fieldInfo("len2_bb_count")
                    xmin: xfield.min; xmax: xfield.max
                    onXvalueChanged: root.cfg_len2_bb_count = xvalue
                }
                CaliTable {
                    id: len2Table
                    objectName: "len2Table"
                    readonly property int xmode: 3
                    width: 690; height: 455
                    model: root.xmodel.len2_bb_array
                    xcount: root.cfg_len2_bb_count
                    xcolumnWidthArray: [0.2, 0.4, 0.4]
                    xcolumnNameArray: ["", qsTrId("Blackbody") + " ℃", qsTrId("Temp") + " ℃"]
                    xprops: ["blackbody", "temp0"]
                }
            }
        }
        CaliButtons {
            onXget: {
                const r = root.gbl_weijuEditor.downloadMem(0)
                if (r >= 0)
                    root.model2view()
                root.report(r)
            }
            onXset: {
                if (!root.writable())
                    return
                root.view2model()
                root.report(root.gbl_weijuEditor.uploadMem(0))
            }
            onXload: App.openFileDialog(7, root)
            // A table that cannot be written is refused before a file name is asked for.
            onXsave: if (root.writable()) App.openFileDialog(8, root)
        }
    }
}
