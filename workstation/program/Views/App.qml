pragma Singleton
import QtQuick
import QtQuick.Dialogs
import Kiv 1.0
import Ostrel 1.0

// Short-cuts to the application's managers for every view, and the program's one file dialog
// and one folder dialog.
QtObject {
    id: root
    property var main: null
    readonly property var gbl_commonManager: CApp.commonManager
    readonly property var gbl_tabManager: CApp.tabManager
    readonly property var gbl_inputManager: CApp.inputManager
    readonly property var gbl_tempCanvasManager: CApp.tempCanvasManager
    readonly property var gbl_meaToolList: gbl_commonManager ? gbl_commonManager.meaToolList : []

    // A measurement item's name as the lists show it: the whole picture's item is stored as
    // "GLOBAL" whatever the language, and shown in the installed one.
    function meaNameText(item) {
        if (!item)
            return ""
        return item.meaType === 0 ? qsTrId("Mea_GLOBAL") : item.meaName
    }

    function meaType2meaIcon(t) {
        if (t >= 1 && t <= 11 && gbl_meaToolList && t < gbl_meaToolList.length)
            return gbl_meaToolList[t].icon
        return "qrc:/Icons/image-outline.svg"
    }

    // Save dialogs of Qt ask before overwriting only for the name the user typed; the suffix
    // makes that name the final one, so an existing file is never replaced unasked.
    readonly property var _suffixes: ["", "", "workspace", "png", "csv", "jpg", "stream", "mp4"]
    // Each filter's kind in the installed language, its patterns as they stand.
    readonly property var _filters: [[QT_TRID_NOOP("Filter_DataFiles"), "*.bmp *.jpg *.stream"],
        [QT_TRID_NOOP("Filter_WorkspaceFiles"), "*.workspace"], [QT_TRID_NOOP("Filter_WorkspaceFiles"), "*.workspace"],
        [QT_TRID_NOOP("Filter_PngFiles"), "*.png"], [QT_TRID_NOOP("Filter_CsvFiles"), "*.csv"],
        [QT_TRID_NOOP("Filter_DataFiles"), "*.jpg"], [QT_TRID_NOOP("Filter_DataFiles"), "*.stream"],
        [QT_TRID_NOOP("Filter_DataFiles"), "*.mp4"]]
    readonly property var _titles: [QT_TRID_NOOP("OpenFile"), QT_TRID_NOOP("OpenWorkspace"), QT_TRID_NOOP("SaveWorkspace"), QT_TRID_NOOP("SavePng"), QT_TRID_NOOP("SaveCsv"),
        QT_TRID_NOOP("SaveJpg"), QT_TRID_NOOP("SaveStream"), QT_TRID_NOOP("SaveMp4")]

    function openFileDialog(xfunc, xtag) {
        if (!(xfunc >= 0 && xfunc <= 7) || Math.floor(xfunc) !== xfunc) {
            console.log("invalid xfunc " + xfunc)
            return
        }
        fileDialog.xfunc = xfunc
        fileDialog.xtag = xtag
        fileDialog.fileMode = xfunc <= 1 ? FileDialog.OpenFile : FileDialog.SaveFile
        fileDialog.nameFilters = [qsTrId(_filters[xfunc][0]) + " (" + _filters[xfunc][1] + ")"]
        fileDialog.defaultSuffix = _suffixes[xfunc]
        // The exports ask about a file that is there themselves, once.
        fileDialog.options = xfunc >= 3 ? FileDialog.DontConfirmOverwrite : 0
        fileDialog.title = qsTrId(_titles[xfunc])
        // An export dialog proposes its file: the dialog starts in its folder with its name. Any
        // other starts where the user's files are, the save folder, not the program's.
        const proposed = xfunc > 1 && xtag && typeof xtag.getfn === "function" ? String(xtag.getfn()) : ""
        const slash = proposed.lastIndexOf("/")
        if (slash > 0) {
            fileDialog.currentFolder = XTheme.fn_os2url(proposed.substring(0, slash))
            fileDialog.selectedFile = XTheme.fn_os2url(proposed)
        } else if (xfunc > 1) {
            fileDialog.selectedFile = ""
        }
        // The drawn dialog is made in the first window it shows in and keeps parts of it: after
        // that window is gone (a main window made anew), its folder is not steered.
        const sameWindow = !fileDialog.xshown || fileDialog.xshownIn === main
        showIn(fileDialog)
        fileDialog.xshown = true
        fileDialog.xshownIn = main
        // Set once shown: the drawn dialog starts in the folder of its selected file, the working
        // folder for none.
        const saveDir = CApp.configManager.config.saveDir
        if (sameWindow && slash <= 0 && saveDir !== "" && gbl_commonManager.fileExists(saveDir))
            fileDialog.currentFolder = XTheme.fn_os2url(saveDir)
    }

    // What an accepted file dialog does with the chosen local path.
    function fileAccepted(xfunc, xtag, fn) {
        const tm = gbl_tabManager
        switch (xfunc) {
        case 0:
            if (fn.endsWith(".jpg") || fn.endsWith(".bmp")) {
                if (gbl_inputManager.file_checkJpg(fn))
                    tm.beginMoveFile(2, fn)
                else
                    tm.view.subview_openCommon("CommonNotify", qsTrId("InvalidFile") + " " + fn)
            } else if (fn.endsWith(".stream")) {
                tm.beginMoveFile(3, fn)
            }
            break
        case 1:
            tm.view.workspace_load(fn)
            break
        case 2:
            if (!fn.endsWith(".workspace"))
                fn += ".workspace"
            tm.view.workspace_save(fn)
            break
        case 3:
        case 4:
            chartExport.xmodule = xtag
            chartExport.xcsv = xfunc === 4
            chartExport.xfn = fn
            if (gbl_commonManager.fileExists(fn))
                tm.view.subview_openCommon("CommonOverwrite", chartExport)
            else
                chartExport.exportImage()
            break
        default:
            xtag.setfn(fn)
            break
        }
    }

    // Where the platform has no dialogs of its own, the toolkit draws its dialog inside a window:
    // the main window, since this singleton has none.
    function showIn(dialog) {
        if (main)
            dialog.parentWindow = main
        dialog.open()
    }

    function openFolderDialog(xfunc, xtag) {
        if (xfunc !== 0 && xfunc !== 1) {
            console.log("invalid xfunc " + xfunc)
            return
        }
        folderDialog.xfunc = xfunc
        folderDialog.xtag = xtag
        folderDialog.title = qsTrId("SelectFolder")
        if (xfunc === 1)
            folderDialog.currentFolder = XTheme.fn_os2url(xtag.getfn())
        showIn(folderDialog)
    }

    function folderAccepted(xfunc, xtag, folder) {
        if (xfunc === 0) {
            gbl_inputManager.link_refresh(folder)
            xtag.cfg_dir = folder
        } else {
            xtag.setfn(folder)
        }
    }

    // A chart's picture or CSV bound for a file chosen in the file dialog. A file that is there
    // is replaced only after the overwrite prompt, which answers "Yes" through exportImage();
    // "No" leaves it as it was.
    property QtObject chartExport: QtObject {
        property var xmodule: null
        property bool xcsv: false
        property string xfn: ""
        function exportImage() {
            const m = xmodule
            const fn = xfn
            xmodule = null
            if (!m)
                return
            // A picture is told once it was captured (CApp's grabFinished); a refusal at once.
            const r = xcsv ? m.exportCsv(fn) : m.exportImage(fn)
            if (xcsv || r < 0)
                root.gbl_tabManager.view.onSaveFinished(fn, r)
        }
    }

    property XFileDialog fileDialog: XFileDialog {
        property int xfunc: 0
        property var xtag
        property bool xshown: false
        property var xshownIn: null
        onAccepted: root.fileAccepted(xfunc, xtag, xselectedFile)
        // A workspace prompt that opened the dialog takes its confirmations back.
        onRejected: if (xfunc === 1 && xtag && xtag.xrejected) xtag.xrejected()
    }

    property XFolderDialog folderDialog: XFolderDialog {
        property int xfunc: 0
        property var xtag
        // The folder chosen is the one selected in the list; with none selected (an empty
        // folder shown), the one shown. The shown folder alone could never be a leaf.
        onAccepted: root.folderAccepted(xfunc, xtag, xselectedFolder !== "" ? xselectedFolder : xcurrentFolder)
    }
}
