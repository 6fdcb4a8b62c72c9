import QtQuick
import QtQuick.Controls
import QtTest
import Thermal.Panels 1.0

// The camera pad against a stand-in camera control: a number box sends its command only with a
// whole number within the bounds the control gives for that command's argument.
TestCase {
    id: tc
    name: "CameraPad"
    when: windowShown; visible: true
    width: 800; height: 600

    readonly property var givenRanges: ({
        "ptzControl 0": { min: 1, max: 8 }, "ptzControl 30": { min: 0, max: 255 },
        "filterGoto -1": { min: 0, max: 3 }, "focusXFAbs -1": { min: -5000, max: 5000 },
        "ptzSetPTZ -1": { min: -180, max: 180 } })

    QtObject {
        id: fake
        property var ranges: tc.givenRanges
        // Every command the pad ran, as "name arguments...".
        property var sent: []
        property int xfCur: 0; property int filterCur: 0; property int ptzSpeed: 4; property int ptzLight: 7
        property int ptzPan: 0; property int ptzTilt: 0
        property var ptzPresetList: [{ presetId: 3, presetName: "gate" }]
        function argumentRange(method, act) { return ranges[method + " " + act] }
        function log(call) { sent = sent.concat([call]) }
        function focusMFDelta(d) { log("focusMFDelta " + d) }
        function focusMFConti(d) { log("focusMFConti " + d) }
        function focusAF(item) { log("focusAF") }
        function focusXFRel(d) { log("focusXFRel " + d) }
        function focusXFAbs(x) { log("focusXFAbs " + x) }
        function filterReset(ms) { log("filterReset " + ms) }
        function filterGoto(p) { log("filterGoto " + p) }
        function ptzControl(act, v) { log("ptzControl " + act + " " + v) }
        function ptzGetPTZ() { log("ptzGetPTZ") }
        function ptzSetPTZ(pan, tilt, zoom) { log("ptzSetPTZ " + pan + " " + tilt + " " + zoom) }
    }

    CameraPad { id: pad; width: tc.width; height: tc.height; control: fake }
    SignalSpy { id: refusals; target: pad; signalName: "invalidInput" }

    function init() {
        fake.ranges = givenRanges
        fake.sent = []
        refusals.clear()
    }

    function box(name) { return findChild(pad, name) }
    function ruleOf(range) { return qsTrId("ValueRange") + " [" + range.min + ", " + range.max + "]" }

    function test_numberBox_data() {
        return [
            { tag: "light", boxes: ["lightBox"], button: "btnSetLight", range: "ptzControl 30", good: ["200"],
              sent: "ptzControl 30 200" },
            { tag: "motor focus", boxes: ["xfBox"], button: "btnXFSet", range: "focusXFAbs -1", good: ["-1234"],
              sent: "focusXFAbs -1234" },
            { tag: "pan-tilt", boxes: ["panBox", "tiltBox"], button: "btnPtzSet", range: "ptzSetPTZ -1",
              good: ["120", "-45"], sent: "ptzSetPTZ 120 -45 0" }
        ]
    }
    // Beyond either bound, empty, letters, a sign alone or a fraction: the box is marked, its tip
    // and the refusal name the command's bounds, and nothing is sent; each of several boxes counts.
    function test_numberBox(data) {
        const r = fake.ranges[data.range]
        const rule = ruleOf(r)
        const bad = [String(r.max + 1), String(r.min - 1), "", "abc", "12x", "-", "1.5"]
        for (let k = 0; k < bad.length; ++k) {
            const marked = box(data.boxes[k % data.boxes.length])
            data.boxes.forEach((name, i) => box(name).text = box(name) === marked ? bad[k] : data.good[i])
            mouseClick(box(data.button))
            verify(!marked.xvalid, JSON.stringify(bad[k]))
            compare(marked.ToolTip.text, rule)
            compare(refusals.count, k + 1)
            compare(refusals.signalArguments[k][0], rule)
        }
        compare(fake.sent, [])
        data.boxes.forEach((name, i) => box(name).text = data.good[i])
        mouseClick(box(data.button))
        compare(fake.sent, [data.sent])
        compare(refusals.count, bad.length)
    }

    // The bounds are the control's: narrowed there, a number that was taken is refused and named
    // with the new bounds; the sliders span the new ranges.
    function test_boundsFollowTheControl() {
        const ranges = Object.assign({}, givenRanges)
        ranges["ptzControl 30"] = { min: 0, max: 100 }
        ranges["ptzControl 0"] = { min: 1, max: 3 }
        ranges["filterGoto -1"] = { min: 0, max: 7 }
        fake.ranges = ranges
        box("lightBox").text = "200"
        mouseClick(box("btnSetLight"))
        verify(!box("lightBox").xvalid, "200 beyond the narrowed range")
        compare(refusals.signalArguments[0][0], ruleOf(ranges["ptzControl 30"]))
        box("lightBox").text = "100"
        mouseClick(box("btnSetLight"))
        compare(fake.sent, ["ptzControl 30 100"])
        compare([box("speedSlider").from, box("speedSlider").to], [1, 3])
        compare([box("filterSlider").from, box("filterSlider").to], [0, 7])
    }
}
