import QtQuick
import QtTest
import Thermal.Panels 1.0

// The image settings against a stand-in configuration: a typed temperature within its field
// reaches the configuration; one outside, an empty one, letters or an inverted range or band are
// marked, named in the tip and never written; every bound is the configuration's.
TestCase {
    id: tc
    name: "ImageSettingsPanel"
    when: windowShown; visible: true
    width: 600; height: 700

    readonly property var temperature: ({ min: -273.1, max: 3276.7, decimals: 1 })
    Component {
        id: fakeConfig
        QtObject {
            property var fields: ({ gain: { min: 0, max: 10, step: 0.5, decimals: 1 }, man_temp0: tc.temperature,
                man_temp1: tc.temperature, ct_temp0: tc.temperature, ct_temp1: tc.temperature })
            function fieldInfo(name) { return fields[name] !== undefined ? fields[name] : ({}) }
            property int paletteType: 0; property int strechType: 0; property real gain: 1
            property int temp2gray: 10; property int ddeLevel: 0; property int denoise: 0; property int smalltarget_bg: 0
            property bool man_enable: false; property real man_temp0: 20; property real man_temp1: 40
            property int ct_type: 0; property real ct_temp0: 30; property real ct_temp1: 50
            property color ct_color0: "red"; property color ct_color1: "blue"
        }
    }
    Component {
        id: panelComponent
        ImageSettingsPanel {
            paletteList: [{ name: "a", value: 0 }, { name: "b", value: 1 }]
            colorTempList: [{ name: "off", value: 0 }, { name: "mark", value: 1 }]
        }
    }
    Component { id: spyComponent; SignalSpy { signalName: "edited" } }

    property var cfg: null
    property var panel: null
    property var edits: null
    function init() {
        cfg = createTemporaryObject(fakeConfig, tc)
        panel = createTemporaryObject(panelComponent, tc, { config: cfg })
        edits = createTemporaryObject(spyComponent, tc, { target: panel })
    }

    function type(input, text) {
        input.xpanelValueLoader.children[0].text = text
        input.xpanelValueLoader.children[0].editingFinished()
    }
    function marked(input) { return !input.xrule_isInputValid }
    function rangeNow() { return [cfg.man_enable, cfg.man_temp0, cfg.man_temp1] }

    // A typed end within its field goes to the configuration at once; one beyond the field, an
    // empty one or letters stay marked with the values the end takes, and the range keeps its
    // values; the mark holds back only its own range: a palette picked meanwhile is written.
    function test_typedEnd() {
        panel.rangeEnable.xvalue = true
        type(panel.rangeHigh, "60")
        compare(rangeNow(), [true, 20, 60])
        const edited = edits.count
        for (const bad of ["5000", "", "abc"]) {
            type(panel.rangeHigh, bad)
            verify(marked(panel.rangeHigh), JSON.stringify(bad))
            compare(panel.rangeHigh.xtip.trim(), qsTrId("ValueRange") + " (20.0, 3276.7]")
            compare(rangeNow(), [true, 20, 60])
        }
        compare(edits.count, edited)
        findChild(panel, "inPalette").xvalue = 1
        compare(cfg.paletteType, 1)
        compare(edits.count, edited + 1)
        verify(!panel.store())
        type(panel.rangeHigh, "70")
        verify(!marked(panel.rangeHigh))
        compare(rangeNow(), [true, 20, 70])
    }

    // An inverted range or an empty band is no range: both ends are marked, each tip names the
    // other end as its bound, and nothing is written until it is mended.
    function test_invertedRangeAndBand() {
        panel.rangeEnable.xvalue = true
        type(panel.rangeLow, "80")
        verify(marked(panel.rangeLow) && marked(panel.rangeHigh))
        compare(panel.rangeLow.xtip.trim(), qsTrId("ValueRange") + " [-273.1, 40.0)")
        compare(panel.rangeHigh.xtip.trim(), qsTrId("ValueRange") + " (80.0, 3276.7]")
        compare(rangeNow(), [true, 20, 40])
        type(panel.rangeLow, "30")
        compare(rangeNow(), [true, 30, 40])

        panel.bandType.xvalue = 1
        type(panel.bandHigh, "30")
        verify(marked(panel.bandLow) && marked(panel.bandHigh))
        compare([cfg.ct_type, cfg.ct_temp0, cfg.ct_temp1], [1, 30, 50])
        type(panel.bandHigh, "60")
        compare([cfg.ct_type, cfg.ct_temp0, cfg.ct_temp1], [1, 30, 60])
    }

    // The bounds are the configuration's: narrowed there, a temperature it took before is refused
    // and named with the new bound; a slider spans its field with the field's step.
    function test_boundsFollowTheConfiguration() {
        const fields = Object.assign({}, cfg.fields)
        fields.man_temp1 = { min: -20, max: 100, decimals: 1 }
        fields.gain = { min: 1, max: 4, step: 0.25, decimals: 2 }
        cfg.fields = fields
        type(panel.rangeHigh, "150")
        verify(marked(panel.rangeHigh))
        compare(panel.rangeHigh.xtip.trim(), qsTrId("ValueRange") + " [-20.0, 100.0]")
        compare(cfg.man_temp1, 40)
        type(panel.rangeHigh, "100")
        compare(cfg.man_temp1, 100)
        const gain = findChild(panel, "inGain")
        compare([gain.xmin, gain.xmax, gain.xstep, gain.xformat], [1, 4, 0.25, 2])
    }
}
