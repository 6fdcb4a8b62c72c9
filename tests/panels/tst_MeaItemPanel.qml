import QtQuick
import QtTest
import Thermal.Panels 1.0

// The item settings against a stand-in measurement item: a typed emissivity or name within the
// item's fields reaches the item; one outside, an empty one or letters are marked, named in the
// tip and in the refusal, and nothing at all is written meanwhile; the bounds are the item's.
TestCase {
    id: tc
    name: "MeaItemPanel"
    when: windowShown; visible: true
    width: 400; height: 500

    Component {
        id: fakeItem
        QtObject {
            property var fields: ({ meaName: { maxBytes: 63 }, fixEmi: { min: 0.01, max: 1, minOpen: true, decimals: 2 } })
            function fieldInfo(name) { return fields[name] }
            property int meaType: 1; property string meaName: "spot"; property color meaColor: "red"
            property int textPos: 0; property bool meaFlags_trackHigh: false; property bool meaFlags_trackLow: false
            property bool fixEnable: true; property real fixEmi: 0.95; property real fixReflectTemp: 25
            property bool use3x3: false; property var tfm_canvas: null
            // Every correction the panel set, as [enable, emissivity, reflected temperature].
            property var fixes: []
            function set_fix(enable, emi, reflect) {
                fixes = fixes.concat([[enable, emi, reflect]]); fixEnable = enable; fixEmi = emi; fixReflectTemp = reflect
            }
        }
    }
    Component { id: panelComponent; MeaItemPanel {} }

    property var item: null
    property var panel: null
    function place(properties) {
        item = createTemporaryObject(fakeItem, tc, properties)
        panel = createTemporaryObject(panelComponent, tc, { item: item })
    }
    function input(name) { return findChild(panel, name) }
    function type(name, text) {
        input(name).xpanelValueLoader.children[0].text = text
        input(name).xpanelValueLoader.children[0].editingFinished()
    }
    function emiTip() { return input("inFixEmi").xtip.trim() }

    // A typed emissivity within (0.01, 1] goes out with the item's reflected temperature; beyond
    // it, on its open bound, empty or letters it is marked and named, and while it is marked no
    // other change reaches the item either.
    function test_typedEmissivity() {
        place({})
        type("inFixEmi", "0.5")
        compare(item.fixes, [[true, 0.5, 25]])
        const rule = qsTrId("ValueRange") + " (0.01, 1.00]"
        for (const bad of ["1.5", "0.01", "0", "", "abc"]) {
            type("inFixEmi", bad)
            verify(!input("inFixEmi").xrule_isInputValid, JSON.stringify(bad))
            compare(emiTip(), rule)
            compare(panel.refusal(), qsTrId("FixEmi") + " - " + rule)
        }
        input("inUse3x3").xvalue = true
        verify(!panel.store())
        compare([item.fixes.length, item.use3x3], [1, false])
        type("inFixEmi", "0.75")
        compare(item.fixes.length, 2)
        compare([item.fixEmi, item.use3x3], [0.75, true])
    }

    // A name of more bytes than the item's field holds is marked and never cut; one that fits is
    // written whole.
    function test_typedName() {
        place({})
        input("inMeaName").xvalue = "\u00e9".repeat(32)
        verify(!input("inMeaName").xrule_isInputValid)
        verify(input("inMeaName").xtip.indexOf(qsTrId("ValueMaxBytes") + " 63") >= 0, input("inMeaName").xtip)
        compare(item.meaName, "spot")
        input("inMeaName").xvalue = "\u00e9".repeat(31) + "a"
        compare(item.meaName, "\u00e9".repeat(31) + "a")
        // Half a surrogate pair counts as the three bytes of the character stored for it.
        input("inMeaName").xvalue = "\ud800" + "a".repeat(60)
        compare(item.meaName, "\ud800" + "a".repeat(60))
    }

    // The bounds are the item's: narrowed there, what was taken is refused and named anew.
    function test_boundsFollowTheItem() {
        place({})
        item.fields = { meaName: { maxBytes: 4 }, fixEmi: { min: 0.2, max: 0.5, decimals: 2 } }
        type("inFixEmi", "0.8")
        compare(emiTip(), qsTrId("ValueRange") + " [0.20, 0.50]")
        input("inMeaName").xvalue = "abcde"
        verify(!input("inFixEmi").xrule_isInputValid && !input("inMeaName").xrule_isInputValid)
        compare([item.fixes.length, item.meaName], [0, "spot"])
        type("inFixEmi", "0.2")
        input("inMeaName").xvalue = "abcd"
        compare([item.fixEmi, item.meaName], [0.2, "abcd"])
    }

    // The item's own emissivity beyond what is offered stands unmarked and is kept when another
    // setting is written; the whole-picture item offers no name or correction and marks neither.
    function test_givenValues() {
        place({ fixEmi: 1.007 })
        verify(input("inFixEmi").xrule_isInputValid)
        input("inMeaName").xvalue = "held"
        compare([item.meaName, item.fixEmi], ["held", 1.007])

        place({ meaType: 0, fixEnable: false, fixEmi: 0 })
        verify(!input("inMeaName").enabled && !input("inFixEnable").enabled && !input("inFixEmi").enabled)
        verify(input("inFixEmi").xrule_isInputValid)
        input("inMeaColor").xvalue = "#00ff00"
        compare(item.meaColor, Qt.color("#00ff00"))
        compare([item.meaName, item.fixes.length], ["spot", 0])
    }
}
