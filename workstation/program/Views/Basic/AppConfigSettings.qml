import QtQuick
import QtQuick.Controls
import Kiv 1.0
import Ostrel 1.0
import ".."
import Thermal.Panels 1.0

// The application's settings, edited on a copy of their own. Save stores the copy when it
// differs and closes only when that worked; Cancel drops the copy's edits.
Popup {
    id: root
    objectName: "appConfigSettings"
    readonly property var gbl_configManager: CApp.configManager
    property CAppConfig edit_config: CAppConfig {}
    // The reason the last Save did not close the dialog; empty when none.
    property string xerror: ""
    readonly property alias inputLanguage: panel.inputLanguage
    readonly property alias inputSaveDir: panel.inputSaveDir
    readonly property alias inputDisplayFpsMax: panel.inputDisplayFpsMax

    // As wide as its rows (name 200, gap 4, value 300) and the padding: 500 would cut the rows.
    width: 512
    padding: 4
    modal: true
    closePolicy: Popup.NoAutoClose
    Overlay.modal: Rectangle { color: "transparent" }
    background: Rectangle { color: "#000000"; border.width: 1; border.color: "#3a3a3a" }

    function xopen(x, y) {
        if (visible)
            xclose()
        edit_config.cls2cls(gbl_configManager.config)
        model2view()
        xerror = ""
        root.x = x
        root.y = y
        open()
    }

    function xclose() {
        close()
    }

    function model2view() {
        panel.fill()
    }

    // The folder dialog asks for and answers with the save folder.
    function getfn() {
        return edit_config.saveDir
    }
    function setfn(fn) {
        panel.setSaveDir(fn)
    }

    function save() {
        // Taking the focus ends an edit in progress, which commits it.
        btnSave.forceActiveFocus()
        xerror = panel.invalidReason()
        if (xerror !== "")
            return
        const languageChanged = edit_config.language !== gbl_configManager.config.language
        const r = gbl_configManager.save(edit_config)
        if (r < 0) {
            const meaning = XUtil.statusMeaning(r)
            xerror = qsTrId("SaveFailed") + " (" + r + (meaning !== "" ? ": " + meaning : "") + ")"
            return
        }
        xclose()
        // The views, their option lists and the font take the language at start-up only.
        if (languageChanged)
            CApp.tabManager.view.subview_openCommon("CommonNotify", qsTrId("LanguageAtNextStart"))
    }

    contentItem: Column {
        spacing: 10

        Rectangle {
            width: parent.width
            height: 40
            color: "#222222"
            XText { x: 12; anchors.verticalCenter: parent.verticalCenter; text: qsTrId("Settings"); font.bold: true }
        }

        AppSettingsPanel {
            id: panel
            config: root.edit_config
            languageList: CApp.commonManager.languageList
            onChooseFolder: App.openFolderDialog(1, root)
            onNotice: (text) => CApp.tabManager.view.subview_openCommon("CommonNotify", text)
        }

        Rectangle {
            width: parent.width
            height: 40
            color: "#222222"
            XText {
                objectName: "saveError"
                x: 12
                width: parent.width - 220
                anchors.verticalCenter: parent.verticalCenter
                text: root.xerror
                color: XTheme.color_danger
                wrapMode: Text.WordWrap
            }
            Row {
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                spacing: 20
                XButtonText {
                    id: btnSave
                    objectName: "btnSave"
                    width: 80
                    height: 30
                    text: qsTrId("Save")
                    onClicked: root.save()
                }
                XButtonText {
                    objectName: "btnCancel"
                    width: 80
                    height: 30
                    text: qsTrId("Cancel")
                    onClicked: root.xclose()
                }
            }
        }
    }
}
