import QtQuick
import Kiv 1.0

// The settings of one measurement item (`item`, a TempCanvasItem): name, colour, label position,
// tracking, its own correction and the 3x3 mean. The global item (type 0) has no name or
// correction of its own: those are not offered. The name's size and the emissivity's range are
// the item's (fieldInfo "meaName", "fixEmi"): a typed value outside is marked and never written;
// the emissivity the item holds is kept as it is.
//
// With `writeAtOnce` each accepted change goes to the item at once; without, `store()` writes
// what the panel shows when asked (an OK).
Column {
    id: root
    property var item: null
    property bool writeAtOnce: true
    // The option list of the label positions (the program's own list of name and value).
    property var textPosList: []
    property int nameWidth: 114
    property int valueWidth: 160
    property bool _filling: false
    readonly property bool xown: item !== null && item.meaType !== 0
    readonly property var nameInfo: item ? item.fieldInfo("meaName") : ({})
    readonly property var emiInfo: item ? item.fieldInfo("fixEmi") : ({})
    // Read when marking or storing, not only bound: the name's own change handler stores before a
    // binding on the new text is renewed. The field counts the name's UTF-8 bytes, as its input does.
    function nameFits() {
        return !xown || nameInfo.maxBytes === undefined || inName.utf8Length(inName.xvalue) <= nameInfo.maxBytes
    }
    readonly property bool nameValid: nameFits()

    spacing: 4
    onItemChanged: fill()

    function mark() {
        inName.xrule_isInputValid = nameFits()
    }
    onNameValidChanged: mark()

    function fill() {
        if (!item)
            return
        _filling = true
        inName.init(xown ? item.meaName : "")
        inColor.init(item.meaColor)
        inTextPos.init(item.textPos)
        inTrackHigh.init(item.meaFlags_trackHigh)
        inTrackLow.init(item.meaFlags_trackLow)
        inFixEnable.init(xown ? item.fixEnable : false)
        inFixEmi.init(xown ? item.fixEmi : 0)
        inUse3x3.init(item.use3x3)
        _filling = false
        mark()
    }

    // Whether every input holds a value the item takes (a marked text was never committed).
    function valid() {
        mark()
        return !xown || (nameFits() && inName.xrule_isInputValid && inFixEmi.xrule_isInputValid)
    }

    // What a refused store() leaves marked, in words: each marked input's caption and its rule,
    // one a line, for the program to say beside its mark.
    function refusal() {
        const lines = []
        for (const input of [inName, inFixEmi])
            if (!input.xrule_isInputValid)
                lines.push(input.xname + " - " + input.xtip.trim().replace(/\s+/g, " "))
        return lines.join("\n")
    }

    // Writes what the panel shows into the item, keeping its reflected temperature; false (and
    // nothing written) while an input is marked.
    function store() {
        if (!item || !valid())
            return false
        if (xown) {
            item.meaName = inName.xvalue
            item.set_fix(inFixEnable.xvalue, inFixEmi.xvalue, item.fixReflectTemp)
        }
        item.meaColor = inColor.xvalue
        item.textPos = inTextPos.xvalue
        item.meaFlags_trackHigh = inTrackHigh.xvalue
        item.meaFlags_trackLow = inTrackLow.xvalue
        item.use3x3 = inUse3x3.xvalue
        if (item.tfm_canvas)
            item.tfm_canvas.forceRedraw()
        return true
    }

    function _changed() {
        if (_filling)
            return
        mark()
        if (writeAtOnce)
            store()
    }

    XInputString {
        id: inName
        objectName: "inMeaName"
        xname: qsTrId("MeaName"); xpanelNameWidth: root.nameWidth; xpanelValueWidth: root.valueWidth
        enabled: root.xown
        // The tip names the most bytes; the mark is the panel's own (mark()).
        xrule_maxBytes: root.xown && root.nameInfo.maxBytes !== undefined ? root.nameInfo.maxBytes : 0
        onXvalueChanged: root._changed()
    }
    XInputColor {
        id: inColor
        objectName: "inMeaColor"
        xname: qsTrId("MeaColor"); xpanelNameWidth: root.nameWidth; xpanelValueWidth: root.valueWidth
        onXvalueChanged: root._changed()
    }
    XInputEnum {
        id: inTextPos
        objectName: "inTextPos"
        xname: qsTrId("TextPos"); xpanelNameWidth: root.nameWidth; xpanelValueWidth: root.valueWidth
        xoptions: root.textPosList
        onXvalueChanged: root._changed()
    }
    XInputBool {
        id: inTrackHigh
        objectName: "inTrackHigh"
        xname: qsTrId("TrackHigh"); xpanelNameWidth: root.nameWidth; xpanelValueWidth: root.valueWidth
        onXvalueChanged: root._changed()
    }
    XInputBool {
        id: inTrackLow
        objectName: "inTrackLow"
        xname: qsTrId("TrackLow"); xpanelNameWidth: root.nameWidth; xpanelValueWidth: root.valueWidth
        onXvalueChanged: root._changed()
    }
    XSeperator { width: root.nameWidth + root.valueWidth; height: 1 }
    XInputBool {
        id: inFixEnable
        objectName: "inFixEnable"
        xname: qsTrId("FixEnable"); xpanelNameWidth: root.nameWidth; xpanelValueWidth: root.valueWidth
        enabled: root.xown
        onXvalueChanged: root._changed()
    }
    XInputFloat {
        id: inFixEmi
        objectName: "inFixEmi"
        xname: qsTrId("FixEmi"); xpanelNameWidth: root.nameWidth; xpanelValueWidth: root.valueWidth
        // An emissivity of 0 would divide the radiometry by zero: the item's range leaves it out.
        // The global item has no correction of its own: nothing to mark.
        xformat: root.emiInfo.decimals !== undefined ? root.emiInfo.decimals : 2
        xexact: true
        xrule_rangeType: root.xown && root.emiInfo.min !== undefined ? 3 : 0
        xrule_rangeMin: root.emiInfo.min !== undefined ? root.emiInfo.min : 0
        xrule_rangeMax: root.emiInfo.max !== undefined ? root.emiInfo.max : 0
        xrule_minOpen: root.emiInfo.minOpen === true
        // The item's own emissivity may lie beyond what is offered here and still be one the
        // radiometry takes: left untouched it is kept, and the other fields are written.
        xkeepGiven: true
        // The item's own emissivity counts only with its own correction: not offered without.
        enabled: root.xown && inFixEnable.xvalue
        onXvalueChanged: root._changed()
    }
    XSeperator { width: root.nameWidth + root.valueWidth; height: 1 }
    XInputBool {
        id: inUse3x3
        objectName: "inUse3x3"
        xname: qsTrId("Use3x3"); xpanelNameWidth: root.nameWidth; xpanelValueWidth: root.valueWidth
        onXvalueChanged: root._changed()
    }
}
