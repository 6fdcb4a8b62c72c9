import QtQuick
import QtQuick.Controls
import Kiv 1.0
import "Checks.js" as Checks

// A table cell over one number of a calibration row. It shows the row's value, also after the row
// changes from elsewhere (a read, a reload). Finishing an edit writes the typed number into the
// row at once when it is a number within [xmin, xmax] (a whole one with `xintegral`, one of at
// most `xformat` decimals otherwise), and the cell then shows the row's value (the row may refuse
// it). Range, decimals and whole numbers are those the row's table gives the field (its
// fieldInfo). Any other text, typed or read as NaN or
// infinity, stays as it stands and is marked, and `xcellValid` tells the editor's write not to go
// out: the write must not send the row's old value while the cell shows something else.
Item {
    id: root
    property var xview: null
    property var xtarget: null
    property string xprop: ""
    readonly property var xfield: xtarget && xprop !== "" ? xtarget.fieldInfo(xprop) : ({})
    readonly property int xformat: xfield.decimals ?? 0
    readonly property real xmin: xfield.min ?? 0
    readonly property real xmax: xfield.max ?? 0
    readonly property bool xintegral: xfield.kind === "int"
    // 0: the box fills the cell; otherwise its width, 32 high.
    property real xboxWidth: 0
    readonly property real _xshown: xtarget && xprop !== "" ? xtarget[xprop] : 0
    // The text the cell last showed for the row's value: the row's own number, shown whole even
    // where it needs more decimals than `xformat`; a typed number may have no more than those.
    property string _xshownText: ""
    readonly property bool xcellValid: {
        if (xintegral)
            return !isNaN(Checks.parseIntIn(box.text, xmin, xmax))
        const v = Checks.parseRealIn(box.text, xmin, xmax)
        return !isNaN(v) && (box.text === _xshownText || XUtil.fitsDecimals(v, xformat))
    }
    implicitWidth: 80
    implicitHeight: 40
    // The cell's rule in words: its range and, for a decimal, the most decimals a typed number may
    // have (the row's own values may show more). The tip of a marked cell says it.
    readonly property string xrule: {
        const f = v => xintegral ? String(v) : Number(v).toFixed(xformat)
        const range = qsTrId("ValueRange") + " [" + f(xmin) + ", " + f(xmax) + "]"
        return xintegral ? range : range + " " + qsTrId("ValueDecimals") + " " + xformat
    }
    // What the cell's tip shows: the rule while the cell is marked, else a value longer than its box.
    readonly property string xtip: enabled && !xcellValid ? xrule : box.xwholeTip

    function _xshow() {
        _xshownText = xintegral ? String(root._xshown) : XUtil.numberText(Number(root._xshown), root.xformat)
        box.text = _xshownText
    }
    on_XshownChanged: _xshow()
    Component.onCompleted: _xshow()

    XTextBox {
        id: box
        objectName: "cell_" + root.xprop
        x: root.xboxWidth > 0 ? 0 : 4
        y: 4
        width: root.xboxWidth > 0 ? root.xboxWidth : root.width - 8
        height: root.xboxWidth > 0 ? 32 : root.height - 8
        enabled: root.enabled
        ToolTip.text: root.xtip
        ToolTip.visible: root.xtip !== "" && hovered && (!root.xcellValid || !activeFocus)
        onEditingFinished: {
            if (!root.xcellValid)
                return
            if (root.xtarget)
                root.xtarget[root.xprop] = Number(text.trim())
            root._xshow()
        }
        // A disabled cell is a row not in use: unchecked, so unmarked.
        InvalidFrame { visible: root.enabled && !root.xcellValid }
    }
}
