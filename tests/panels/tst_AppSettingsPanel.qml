import QtQuick
import QtTest
import Thermal.Panels 1.0

// The common settings against a stand-in settings copy: a typed frame rate within the settings'
// bounds reaches the copy; one outside, an empty one or letters are marked, named in the tip and
// the reason, and not taken; a folder longer than its field likewise; the bounds are the copy's.
TestCase {
    id: tc
    name: "AppSettingsPanel"
    when: windowShown; visible: true
    width: 600; height: 300

    Component {
        id: fakeConfig
        QtObject {
            property var fields: ({ displayFpsMax: { min: 10, max: 60, decimals: 0 }, saveDir: { maxBytes: 16 } })
            function fieldInfo(name) { return fields[name] }
            property int language: 0; property string saveDir: "/tmp"; property int displayFpsMax: 25
        }
    }
    Component { id: panelComponent; AppSettingsPanel { languageList: [{ name: "en", value: 0 }, { name: "zh", value: 1 }] } }
    Component { id: spyComponent; SignalSpy { signalName: "notice" } }

    property var cfg: null
    property var panel: null
    function init() {
        cfg = createTemporaryObject(fakeConfig, tc)
        panel = createTemporaryObject(panelComponent, tc, { config: cfg })
        panel.fill()
    }
    function typeFps(text) {
        panel.inputDisplayFpsMax.xpanelValueLoader.children[0].text = text
        panel.inputDisplayFpsMax.xpanelValueLoader.children[0].editingFinished()
    }

    function test_typedFrameRate() {
        typeFps("30")
        compare(cfg.displayFpsMax, 30)
        compare(panel.invalidReason(), "")
        for (const bad of ["5", "61", "", "abc"]) {
            typeFps(bad)
            verify(!panel.inputDisplayFpsMax.xrule_isInputValid, JSON.stringify(bad))
            compare(panel.inputDisplayFpsMax.xtip.trim(), qsTrId("ValueRange") + " [10, 60]")
            compare(panel.invalidReason(), qsTrId("InvalidInput"))
            compare(cfg.displayFpsMax, 30)
        }
        // The bounds are the copy's: widened there, the same text is taken.
        cfg.fields = { displayFpsMax: { min: 1, max: 120, decimals: 0 }, saveDir: { maxBytes: 16 } }
        typeFps("5")
        compare(cfg.displayFpsMax, 5)
        compare(panel.inputDisplayFpsMax.xtip.trim(), qsTrId("ValueRange") + " [1, 120]")
        compare(panel.invalidReason(), "")
    }

    // A folder beyond the field's bytes is marked and its reason given until the field holds it;
    // a chosen folder is taken, and one that cannot be written is told at once.
    function test_saveDir() {
        panel.setSaveDir("/tmp/" + "x".repeat(12))
        verify(!panel.inputSaveDir.xrule_isInputValid)
        compare(panel.invalidReason(), qsTrId("SaveDirTooLong"))
        cfg.fields = { displayFpsMax: cfg.fields.displayFpsMax, saveDir: { maxBytes: 32 } }
        verify(panel.inputSaveDir.xrule_isInputValid)
        compare(panel.invalidReason(), "")
        const notices = createTemporaryObject(spyComponent, tc, { target: panel })
        panel.setSaveDir("/no-such-folder")
        compare(cfg.saveDir, "/no-such-folder")
        compare(notices.count, 1)
        panel.setSaveDir("/tmp")
        compare([cfg.saveDir, notices.count], ["/tmp", 1])
    }
}
