import QtQuick
import Kiv 1.0
import "Checks.js" as Checks

// A calibration table: the row number, then one editable number per name in `xprops` (at most
// six), each within the range its row's table gives it (the row's fieldInfo). Rows at or above `xcount` are not in use: disabled, unmarked and unchecked, they keep
// their values as the camera sent them.
XListView {
    id: table
    property var xprops: []
    property int xcount: 0

    // How many cells of the rows in use hold what must not be written: typed text that is no
    // number of the range, and values (also of rows not shown) that are not finite or beyond it.
    function xinvalid() {
        return Checks.invalidInputs(table).length + Checks.badValues(model, xprops, xcount)
    }

    // The first cell of the rows in use that must not be written ({ row, column }), or null.
    function xfirstBad() {
        return Checks.firstBadCell(table, model, xprops, xcount)
    }

    delegate: XListRow {
        id: row
        required property var modelData
        xview: table
        xrow: Row {
            XListCellText { xtext: String(row.index + 1) }
            CaliCell { objectName: "r" + row.index + "c0"; visible: table.xprops.length > 0; xprop: table.xprops[0] ?? ""; xtarget: row.modelData; enabled: row.index < table.xcount }
            CaliCell { objectName: "r" + row.index + "c1"; visible: table.xprops.length > 1; xprop: table.xprops[1] ?? ""; xtarget: row.modelData; enabled: row.index < table.xcount }
            CaliCell { objectName: "r" + row.index + "c2"; visible: table.xprops.length > 2; xprop: table.xprops[2] ?? ""; xtarget: row.modelData; enabled: row.index < table.xcount }
            CaliCell { objectName: "r" + row.index + "c3"; visible: table.xprops.length > 3; xprop: table.xprops[3] ?? ""; xtarget: row.modelData; enabled: row.index < table.xcount }
            CaliCell { objectName: "r" + row.index + "c4"; visible: table.xprops.length > 4; xprop: table.xprops[4] ?? ""; xtarget: row.modelData; enabled: row.index < table.xcount }
            CaliCell { objectName: "r" + row.index + "c5"; visible: table.xprops.length > 5; xprop: table.xprops[5] ?? ""; xtarget: row.modelData; enabled: row.index < table.xcount }
        }
    }
}
