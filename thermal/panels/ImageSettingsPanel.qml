pragma ComponentBehavior: Bound
import QtQuick
import Kiv 1.0
import "Limits.js" as Limits

// The image settings of a temperature picture (`config`, a TempImageConfig): palette, stretch and
// its sliders, the manual range and the colour band. `sections` names the groups shown, in this
// order: "palette", "stretch", "range", "band". Every bound comes from config.fieldInfo: a slider's
// range and step, a temperature's limits. A temperature outside its field, or a range or band
// whose low end is not below its high end, is marked, and its tip names the values it takes.
//
// With `writeAtOnce` each change is stored into `config` at once and `edited` follows (the program
// then sends or applies the settings): a marked end holds back its own range or band (its ends and
// what turns it on are one setting), never the other settings, so what the panel shows as chosen is
// what the picture uses. Without, `store()` writes the shown groups when asked (an Apply), nothing
// while an input is marked, and `dirty` tells whether anything changed since `fill()`.
Column {
    id: root
    property var config: null
    property var sections: ["palette", "stretch", "range", "band"]
    property bool writeAtOnce: true
    // The option lists of the enumerations (each program's own lists of name and value).
    property var paletteList: []
    property var strechList: []
    property var colorTempList: []
    property int nameWidth: 114
    property int valueWidth: 160
    property bool dirty: false
    property bool _filling: false
    signal edited()

    spacing: 4
    readonly property alias rangeEnable: inManEnable
    readonly property alias rangeLow: inManTemp0
    readonly property alias rangeHigh: inManTemp1
    readonly property alias bandType: inCtType
    readonly property alias bandLow: inCtTemp0
    readonly property alias bandHigh: inCtTemp1
    readonly property alias bandColor0: inCtColor0
    readonly property alias bandColor1: inCtColor1

    function has(section) { return sections.indexOf(section) >= 0 }
    function info(property) { return config ? config.fieldInfo(property) : ({}) }

    // An empty or inverted range is no range: while the range is on (the band is of a type that
    // marks), both ends are marked.
    readonly property bool rangeValid: !inManEnable.xvalue || inManTemp0.xvalue < inManTemp1.xvalue
    readonly property bool bandValid: inCtType.xvalue <= 0 || inCtTemp0.xvalue < inCtTemp1.xvalue
    // Read when marking, not bound: a mark set while the value changes must see the new value.
    function held(input) {
        const f = input.xfield
        return f.min === undefined || (input.xvalue >= f.min && input.xvalue <= f.max)
    }
    function mark() {
        const range = !inManEnable.xvalue || inManTemp0.xvalue < inManTemp1.xvalue
        const band = inCtType.xvalue <= 0 || inCtTemp0.xvalue < inCtTemp1.xvalue
        inManTemp0.xrule_isInputValid = range && held(inManTemp0)
        inManTemp1.xrule_isInputValid = range && held(inManTemp1)
        inCtTemp0.xrule_isInputValid = band && held(inCtTemp0)
        inCtTemp1.xrule_isInputValid = band && held(inCtTemp1)
    }
    onRangeValidChanged: mark()
    onBandValidChanged: mark()

    // Whether the manual range's and the band's ends hold values `config` takes.
    function rangeTaken() { return inManTemp0.xrule_isInputValid && inManTemp1.xrule_isInputValid }
    function bandTaken() { return inCtTemp0.xrule_isInputValid && inCtTemp1.xrule_isInputValid }

    // Whether every shown input holds a value `config` takes (a marked text was never committed).
    function valid() {
        mark()
        return (!has("range") || rangeTaken()) && (!has("band") || bandTaken())
    }

    // The tip of a temperature: the values it takes, those of its field and, while its range or band
    // counts, below the other end's value (the low end) or above it (the high end), where that
    // value is one its own field takes.
    function rule(f, decimals, other, low, paired) {
        if (f.min === undefined)
            return ""
        let lo = f.min, hi = f.max, loOpen = f.minOpen === true, hiOpen = false
        if (paired && Limits.inField(other.xfield, other.xvalue)) {
            if (low && other.xvalue <= hi) {
                hi = other.xvalue
                hiOpen = true
            } else if (!low && other.xvalue >= lo) {
                lo = other.xvalue
                loOpen = true
            }
        }
        return qsTrId("ValueRange") + " " + (loOpen ? "(" : "[") + lo.toFixed(decimals) + ", "
            + hi.toFixed(decimals) + (hiOpen ? ")" : "]")
    }

    // Shows `config`. `range` ({ low, high }) stands for a manual range that is no range yet.
    function fill(range) {
        if (!config)
            return
        _filling = true
        inPalette.init(config.paletteType)
        inStrech.init(config.strechType)
        inGain.init(config.gain)
        inTemp2Gray.init(config.temp2gray)
        inDde.init(config.ddeLevel)
        inDenoise.init(config.denoise)
        inSmallTarget.init(config.smalltarget_bg)
        inManEnable.init(config.man_enable)
        const unset = config.man_temp0 >= config.man_temp1 && range
        inManTemp0.init(unset ? range.low : config.man_temp0)
        inManTemp1.init(unset ? range.high : config.man_temp1)
        inCtType.init(config.ct_type)
        inCtTemp0.init(config.ct_temp0)
        inCtTemp1.init(config.ct_temp1)
        inCtColor0.init(config.ct_color0)
        inCtColor1.init(config.ct_color1)
        _filling = false
        mark()
        dirty = false
    }

    // Writes the shown groups into `config`, save the range or band whose end is marked (the
    // band's colours are settings of their own).
    function write() {
        if (has("palette"))
            config.paletteType = inPalette.xvalue
        if (has("stretch")) {
            config.strechType = inStrech.xvalue
            config.gain = inGain.xvalue
            config.temp2gray = inTemp2Gray.xvalue
            config.ddeLevel = inDde.xvalue
            config.denoise = inDenoise.xvalue
            config.smalltarget_bg = inSmallTarget.xvalue
        }
        if (has("range") && rangeTaken()) {
            config.man_temp0 = inManTemp0.xvalue
            config.man_temp1 = inManTemp1.xvalue
            config.man_enable = inManEnable.xvalue
        }
        if (has("band") && bandTaken()) {
            config.ct_type = inCtType.xvalue
            config.ct_temp0 = inCtTemp0.xvalue
            config.ct_temp1 = inCtTemp1.xvalue
        }
        if (has("band")) {
            config.ct_color0 = inCtColor0.xvalue
            config.ct_color1 = inCtColor1.xvalue
        }
    }

    // Writes the shown groups into `config`; false (and nothing written) while an input is marked.
    function store() {
        if (!config || !valid())
            return false
        write()
        dirty = false
        return true
    }

    onConfigChanged: fill()
    Component.onCompleted: fill()

    // `part`: "range" or "band" for an input of one, which a marked end holds back.
    function _changed(part) {
        if (_filling)
            return
        mark()
        dirty = true
        if (!writeAtOnce || !config)
            return
        write()
        dirty = !valid()
        if (part === "range" ? rangeTaken() : part === "band" ? bandTaken() : true)
            edited()
    }

    component Enum: XInputEnum {
        property string xpart
        xpanelNameWidth: root.nameWidth; xpanelValueWidth: root.valueWidth
        onXvalueChanged: root._changed(xpart)
    }
    // The slider of the bounded setting `xprop`: range, step and decimals are the field's.
    component LimitSlider: XInputFloatSlider {
        property string xprop
        readonly property var xfield: root.info(xprop)
        xpanelNameWidth: root.nameWidth; xpanelValueWidth: root.valueWidth
        xmin: xfield.min !== undefined ? xfield.min : 0
        xmax: xfield.max !== undefined ? xfield.max : 0
        xstep: xfield.step !== undefined ? xfield.step : 1
        xformat: xfield.decimals !== undefined ? xfield.decimals : 0
        onXvalueChanged: root._changed()
    }
    // A temperature of the settings: a value outside the field's limits is marked and never
    // written. The mark is the panel's own (as for an inverted range), so the limits are checked
    // on the committed value; the values it takes are the field's tip.
    component Temperature: XInputFloat {
        property string xprop
        property string xpart
        property XInputFloat xother
        property bool xlow
        readonly property bool xpaired: xpart === "range" ? inManEnable.xvalue : inCtType.xvalue > 0
        readonly property var xfield: root.info(xprop)
        xpanelNameWidth: root.nameWidth; xpanelValueWidth: root.valueWidth
        xformat: xfield.decimals !== undefined ? xfield.decimals : 1
        xrule_rangeMin: xfield.min !== undefined ? xfield.min : 0
        xrule_rangeMax: xfield.max !== undefined ? xfield.max : 0
        xrule_text: xother ? root.rule(xfield, xformat, xother, xlow, xpaired) : ""
        onXvalueChanged: root._changed(xpart)
    }
    component Colour: XInputColor {
        xpanelNameWidth: root.nameWidth; xpanelValueWidth: root.valueWidth
        onXvalueChanged: root._changed()
    }

    // Each group is its own column, named, so a control is found by its group (the manual range's
    // and the band's ends share their names).
    Column {
        objectName: "imagePalette"
        spacing: root.spacing
        visible: root.has("palette")
        Enum {
            id: inPalette
            objectName: "inPalette"
            xname: qsTrId("IRImage_PaletteType")
            xoptions: root.paletteList
        }
    }
    Column {
        objectName: "imageStretch"
        spacing: root.spacing
        visible: root.has("stretch")
        Enum {
            id: inStrech
            objectName: "inStrech"
            xname: qsTrId("IRImage_StrechType")
            xoptions: root.strechList
        }
        LimitSlider { id: inGain; objectName: "inGain"; xprop: "gain"; xname: qsTrId("IRImage_Gain") }
        LimitSlider { id: inTemp2Gray; objectName: "inTemp2Gray"; xprop: "temp2gray"; xname: qsTrId("IRImage_Temp2Gray") }
        LimitSlider { id: inDde; objectName: "inDde"; xprop: "ddeLevel"; xname: qsTrId("IRImage_DDELevel") }
        LimitSlider { id: inDenoise; objectName: "inDenoise"; xprop: "denoise"; xname: qsTrId("IRImage_Denoise") }
        LimitSlider { id: inSmallTarget; objectName: "inSmallTarget"; xprop: "smalltarget_bg"; xname: qsTrId("IRImage_SmallTarget_BG") }
    }
    Column {
        objectName: "imageRange"
        spacing: root.spacing
        visible: root.has("range")
        XInputBool {
            id: inManEnable
            objectName: "inEnable"
            xname: qsTrId("IRImage_MTEnable")
            xpanelNameWidth: root.nameWidth; xpanelValueWidth: root.valueWidth
            onXvalueChanged: root._changed("range")
        }
        Temperature {
            id: inManTemp0; objectName: "inTemp0"; xprop: "man_temp0"; xname: qsTrId("IRImage_MTTemp0")
            xpart: "range"; xother: inManTemp1; xlow: true
        }
        Temperature {
            id: inManTemp1; objectName: "inTemp1"; xprop: "man_temp1"; xname: qsTrId("IRImage_MTTemp1")
            xpart: "range"; xother: inManTemp0
        }
    }
    Column {
        objectName: "imageBand"
        spacing: root.spacing
        visible: root.has("band")
        Enum {
            id: inCtType
            objectName: "inType"
            xname: qsTrId("IRImage_CTType")
            xoptions: root.colorTempList
            xpart: "band"
        }
        Temperature {
            id: inCtTemp0; objectName: "inTemp0"; xprop: "ct_temp0"; xname: qsTrId("IRImage_CTTemp0")
            xpart: "band"; xother: inCtTemp1; xlow: true
        }
        Temperature {
            id: inCtTemp1; objectName: "inTemp1"; xprop: "ct_temp1"; xname: qsTrId("IRImage_CTTemp1")
            xpart: "band"; xother: inCtTemp0
        }
        Colour { id: inCtColor0; objectName: "inColor0"; xname: qsTrId("IRImage_CTColor0") }
        Colour { id: inCtColor1; objectName: "inColor1"; xname: qsTrId("IRImage_CTColor1") }
    }
}
