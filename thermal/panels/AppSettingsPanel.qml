import QtQuick
import Kiv 1.0

// The settings both programs keep alike, edited on the program's copy of its settings (`config`,
// its CAppConfig): the language, the save folder and the display's highest frame rate. Each
// accepted change goes to the copy at once; the program stores the copy (its Save) when `valid()`.
// The bounds are the settings' own (config.fieldInfo): a frame rate outside them, or a folder
// longer than its field, is marked and not taken. The folder button asks the program for its
// folder dialog (`chooseFolder`), which answers through `setSaveDir`. A folder taken that cannot
// be written is told at once (`notice`, for the program's notice corner): the snapshots and
// recordings meant for it would fail only later.
Column {
    id: root
    property var config: null
    property var languageList: []
    property int nameWidth: 200
    property int valueWidth: 300
    readonly property var fpsInfo: config ? config.fieldInfo("displayFpsMax") : ({})
    readonly property var saveDirInfo: config ? config.fieldInfo("saveDir") : ({})
    readonly property alias inputLanguage: inputLanguage
    readonly property alias inputSaveDir: inputSaveDir
    readonly property alias inputDisplayFpsMax: inputDisplayFpsMax
    property bool _filling: false
    signal chooseFolder()
    signal notice(string text)

    spacing: 10

    function fill() {
        if (!config)
            return
        _filling = true
        inputLanguage.init(config.language)
        inputSaveDir.init(config.saveDir)
        inputDisplayFpsMax.init(config.displayFpsMax)
        _filling = false
    }
    // A folder the user chose: marked like a typed one when its field cannot hold it.
    function setSaveDir(folder) {
        inputSaveDir.xvalue = folder
    }
    // "" when the shown settings may be stored, else the reason in words.
    function invalidReason() {
        if (!inputSaveDir.xrule_isInputValid)
            return qsTrId("SaveDirTooLong")
        // A text that is no number, or one out of range, stays in its field, marked, and was not taken.
        if (!inputDisplayFpsMax.xrule_isInputValid)
            return qsTrId("InvalidInput")
        return ""
    }

    XInputEnum {
        id: inputLanguage
        objectName: "inputLanguage"
        xpanelNameWidth: root.nameWidth
        xpanelValueWidth: root.valueWidth
        xname: qsTrId("Language")
        xoptions: root.languageList
        onXvalueChanged: if (!root._filling && root.config) root.config.language = xvalue
    }

    // One line: a path is never broken inside a name. The field shows the path's start and scrolls
    // while edited; a path longer than the field is its tip.
    Item {
        width: inputSaveDir.width + 36
        height: inputSaveDir.height
        XInputString {
            id: inputSaveDir
            objectName: "inputSaveDir"
            xpanelNameWidth: root.nameWidth
            xpanelValueWidth: root.valueWidth - 40
            xname: qsTrId("SaveDir")
            // A folder the settings record cannot hold is marked, never cut.
            xrule_maxBytes: root.saveDirInfo.maxBytes !== undefined ? root.saveDirInfo.maxBytes : 0
            // The settings ignore a folder their field cannot hold.
            onXvalueChanged: {
                if (root._filling || !root.config)
                    return
                root.config.saveDir = xvalue
                if (xvalue !== "" && root.config.saveDir === xvalue && !XUtil.folderWritable(xvalue))
                    root.notice(qsTrId("SaveDirNotWritable").arg(xvalue))
            }
        }
        XButtonSvg {
            objectName: "btnSaveDir"
            x: inputSaveDir.width + 4
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            iconWidth: 24
            iconHeight: 24
            iconSource: "qrc:/Icons/folder-open-outline.svg"
            onClicked: root.chooseFolder()
        }
    }

    XInputFloat {
        id: inputDisplayFpsMax
        objectName: "inputDisplayFpsMax"
        xpanelNameWidth: root.nameWidth
        xpanelValueWidth: root.valueWidth
        xname: qsTrId("DisplayFpsMax")
        // Whole frames per second, within the settings' bounds: nothing else is taken.
        xformat: root.fpsInfo.decimals !== undefined ? root.fpsInfo.decimals : 0
        xrule_rangeType: root.fpsInfo.min !== undefined ? 3 : 0
        xrule_rangeMin: root.fpsInfo.min !== undefined ? root.fpsInfo.min : 0
        xrule_rangeMax: root.fpsInfo.max !== undefined ? root.fpsInfo.max : 0
        onXvalueChanged: if (!root._filling && root.config) root.config.displayFpsMax = Math.round(xvalue)
    }
}
