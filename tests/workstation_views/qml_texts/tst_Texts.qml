import QtQuick
import QtQuick.Controls
import QtTest
import Kiv 1.0
import Ostrel 1.0
import "qrc:/Views"

// With a translation installed, no text the user can see or point at is a bare translation id:
// the main window with a live camera, its pop-ups and every dialog are walked item by item.
TestCase {
    id: tc
    name: "WorkstationTexts"
    when: windowShown
    width: 1400
    height: 800

    property var main: null
    property var module: null
    property var tab: null
    readonly property var tm: CApp.tabManager
    readonly property var im: CApp.inputManager
    readonly property var textProperties: ["text", "title", "xtip", "xname", "xtext", "displayText",
        "placeholderText", "xtitle", "xerror"]

    function initTestCase() {
        const c = Qt.createComponent("qrc:/Views/Main.qml")
        compare(c.status, Component.Ready, c.errorString())
        main = c.createObject(null, { width: 1400, height: 900 })
        verify(main !== null)
        tryVerify(function () { return tm.view === main.tabManagerView }, 30000)
        tab = main.tabManagerView.tab_create()
        const cam = im.device_createIr(testFiles.cameraAddress, false)
        verify(cam !== null)
        module = main.tabManagerView.module_create(1, cam, tab.frameList[0])
        verify(module !== null)
        tryVerify(function () { return cam.device_isConnected && module.tempCanvas.itemList.length === 2 }, 15000)
    }

    function cleanupTestCase() {
        module.input_saveConfirmed = true
        main.quitConfirmed = true
        main.tabManagerView.workspace_clear()
        main.destroy()
    }

    // An id, not a word: it holds "_" or a small letter right before a capital ("SaveInputPrompt").
    // The palettes' own names ("IronBow") come with the palette table and are shown as they stand.
    // The program's own words that do not read whole, gathered over one case and judged at its end.
    property var unread: []
    function init() { unread = [] }
    function readWhole(what) {
        const provider = CApp.tempCanvasManager.paletteImageProvider
        const palettes = (provider ? provider.paletteList : []).map(function (p) { return p.name })
        for (const f of testFiles.unreadTexts(main.contentItem.parent, what, palettes)) {
            warn(f)
            unread.push(f)
        }
    }
    function expectWhole() {
        compare(unread.length, 0, unread.length + " texts do not read whole (each in a warning above)")
    }

    function looksLikeId(s) {
        if (!(/^[A-Za-z][A-Za-z0-9_]*$/.test(s) && (s.indexOf("_") >= 0 || /[a-z][A-Z]/.test(s))))
            return false
        const provider = CApp.tempCanvasManager.paletteImageProvider
        const palettes = provider ? provider.paletteList : []
        for (let i = 0; i < palettes.length; ++i)
            if (palettes[i].name === s)
                return false
        return true
    }

    function shown(item) {
        for (let p = item; p; p = p.parent)
            if (p.visible === false || p.opacity === 0)
                return false
        return true
    }

    // Every visible item below `root` whose texts include an id: "where: property=value".
    function idTexts(root) {
        const found = []
        const seen = new Set()
        let count = 0
        function visit(item, path) {
            if (!item || seen.has(item))
                return
            seen.add(item)
            if (item.visible === false)
                return
            ++count
            for (const p of textProperties) {
                const v = item[p]
                if (typeof v === "string" && looksLikeId(v) && shown(item))
                    found.push(path + "/" + (item.objectName || String(item).split("(")[0]) + ": " + p + "=" + v)
            }
            const kids = item.children || []
            for (let i = 0; i < kids.length; ++i)
                visit(kids[i], path + "/" + (item.objectName || ""))
            if (item.contentItem && item.contentItem !== item)
                visit(item.contentItem, path + "/" + (item.objectName || ""))
            if (item.popup && item.popup.contentItem && item.popup.visible)
                visit(item.popup.contentItem, path + "/popup")
        }
        visit(root, "")
        return { found: found, count: count }
    }

    // The window's root item holds its content and the overlay that the pop-ups and dialogs open in.
    function expectWords(what) {
        wait(0)
        const r = idTexts(main.contentItem.parent)
        readWhole(what)
        verify(r.count > 20, what + ": too few items walked")
        compare(r.found.length, 0, what + " shows ids: " + r.found.join("; "))
        return r.count
    }

    function findChild(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        // Pop-ups are among an item's data, not its children.
        const kids = item.data || item.children || []
        for (let i = 0; i < kids.length; ++i) {
            const f = findChild(kids[i], name)
            if (f)
                return f
        }
        if (item.contentItem && item.contentItem !== item)
            return findChild(item.contentItem, name)
        return null
    }

    function view(name) { return main.tabManagerView.subview_get("qrc:/Views/Basic/" + name + ".qml") }

    // With OSTREL_VIEWS_SHOTS set, a picture of the window for a person to look at.
    function shoot(name) {
        const dir = testFiles.shotsDir()
        if (dir !== "")
            grabImage(main.contentItem).save(dir + "/" + name + ".png")
    }

    // Opens a dialog, walks the window and closes the dialog again before judging, so that one
    // dialog's ids do not count against the next.
    function opened(name, open) {
        const v = view(name)
        verify(v !== null, name)
        open()
        tryVerify(function () { return v.visible }, 5000, name + " opens")
        wait(0)
        const r = idTexts(main.contentItem.parent)
        readWhole(name)
        shoot(name)
        v.xclose()
        tryVerify(function () { return !v.visible }, 5000, name + " closes")
        verify(r.count > 20, name + ": too few items walked")
        compare(r.found.length, 0, name + " shows ids: " + r.found.join("; "))
    }

    // The Kiv controls' own texts come from the shared translation the program installs too.
    function test_kivTexts() {
        const ids = testFiles.sharedTextIds()
        verify(ids.length > 3, "the shared translation's ids")
        for (const id of ids)
            verify(qsTrId(id) !== "" && !(looksLikeId(id) && qsTrId(id) === id), id + " has no text")
    }

    function test_mainWindowAndPopups() {
        expectWords("main window")
        shoot("Main")
        for (const [show, popup] of [["popupDevice_show", main.devicePopup], ["popupFile_show", main.filePopup]]) {
            main[show]()
            tryVerify(function () { return popup.opened }, 5000, show)
            expectWords(show)
            popup.close()
            tryVerify(function () { return !popup.visible }, 5000, show)
        }
        for (const name of ["popupConfig", "popupToolGrid"]) {
            const popup = findChild(main.contentItem, name)
            verify(popup !== null, name)
            popup.open()
            tryVerify(function () { return popup.opened }, 5000, name)
            expectWords(name)
            popup.close()
        }
        expectWhole()
    }

    function test_dialogs() {
        const tv = main.tabManagerView
        const item = module.tempCanvas.itemList[1]
        opened("ConfigMea", function () { tv.subview_openConfig("ConfigMea", item, null) })
        // A new item's label is placed automatically (text position 0), and the dialog says so.
        compare(item.textPos, 0)
        const chinese = /[\u4e00-\u9fff]/.test(qsTrId("Cancel"))
        compare(CApp.commonManager.textPosList[0].name, chinese ? "\u81ea\u52a8" : "Automatic")
        opened("ConfigRecorder", function () { tv.subview_openConfig("ConfigRecorder", module, null) })
        // With several cameras open, the recorder dialog says whose recorder it edits.
        tv.subview_openConfig("ConfigRecorder", module, null)
        tryVerify(function () { return view("ConfigRecorder").opened }, 5000)
        compare(findChild(view("ConfigRecorder").contentItem, "recorderCamera").text,
                qsTrId("RecorderConfig_camera").arg(module.input.device_id + " [" + module.input.device_ip + "]"))
        view("ConfigRecorder").xclose()
        opened("ConfigModuleName", function () { tv.subview_openConfig("ConfigModuleName", module, null) })
        opened("ConfigTabName", function () { tv.subview_openConfig("ConfigTabName", tab, null) })
        opened("ConfigTabLayout", function () { tv.subview_openConfig("ConfigTabLayout", tab, null) })
        opened("ConfigExportIrJpg", function () { tv.subview_openConfig("ConfigExportIrJpg", module, null) })
        opened("ConfigExportIrStream", function () { tv.subview_openConfig("ConfigExportIrStream", module, null) })
        opened("ConfigExportIrMp4", function () { tv.subview_openConfig("ConfigExportIrMp4", module, null) })
        // A live camera has no recording to cut: the range boxes hold no rule and no mark, and
        // nothing can be exported.
        const range = findChild(view("ConfigExportIrMp4").contentItem, "rangeInputs")
        for (const input of [range.inputBegin, range.inputEnd, range.inputInterval])
            verify(input.xrule_isInputValid && input.xtip === "", input.objectName + ": " + input.xtip)
        verify(!range.xvalid)
        for (const name of ["ModuleConfigPalette", "ModuleConfigImage", "ModuleConfigImageMT",
                            "ModuleConfigImageCT", "AddChart", "AddTable"])
            opened(name, function () { tv.subview_openModuleConfig(name, module, null) })
        opened("AppConfigSettings", function () { tv.subview_openAppConfig("AppConfigSettings") })
        // The settings' notice of a bad input, in the place it has beside the buttons.
        opened("AppConfigSettings", function () {
            tv.subview_openAppConfig("AppConfigSettings")
            view("AppConfigSettings").xerror = qsTrId("InvalidInput")
        })
        opened("CommonOverwrite", function () { tv.subview_openCommon("CommonOverwrite", null) })
        opened("AppConfigInformation", function () { tv.subview_openAppConfig("AppConfigInformation") })
        // The save prompts ask only while the input has unsaved edits: give it one.
        const cfg = module.imageConfig
        cfg.paletteType = cfg.paletteType === 3 ? 4 : 3
        tryVerify(function () { return module.input_saveRequired }, 30000, "an unsaved edit")
        opened("CommonSaveModule", function () { tv.subview_openCommon("CommonSaveModule", module) })
        opened("CommonSaveTab", function () { tv.subview_openCommon("CommonSaveTab", tab) })
        opened("CommonSaveWorkspace", function () { tv.subview_openCommon("CommonSaveWorkspace", 0) })
        opened("CommonNotify", function () { tv.onSaveFinished("/tmp/x.png", -8) })
        // Notices of several lines break them between words, an address whole.
        opened("CommonNotify", function () {
            tv.subview_openCommon("CommonNotify", qsTrId("CameraNoAnswer") + " 127.0.0.199 - " + XUtil.resultText(-97))
        })
        opened("CommonNotify", function () {
            tv.subview_openCommon("CommonNotify", qsTrId("RecordBegin") + " /tmp/qa-recordings/qa-20261214_013001.stream - " + XUtil.resultText(-200))
        })
        // A refused item's notice names each rule it broke, one a line.
        opened("CommonNotify", function () {
            tv.subview_openCommon("CommonNotify", qsTrId("InvalidInput") + "\n" + qsTrId("MeaName") + " - "
                                  + qsTrId("ValueMaxBytes") + " 63 " + qsTrId("ValueTypedBytes") + " 64\n" + qsTrId("FixEmi")
                                  + " - " + qsTrId("ValueRange") + " (0.01, 1.00] " + qsTrId("ValueDecimals") + " 2")
        })
        expectWhole()
    }

    // Names that are cut read apart: four recordings of one prefix in the store, and the heads of
    // two cameras on neighbouring addresses each show their camera's address whole.
    function test_namesReadApart() {
        const tv = main.tabManagerView
        const folder = testFiles.dir + "/qa-store"
        testFiles.removeDir(folder)
        verify(testFiles.mkpath(folder))
        for (let i = 1; i <= 4; ++i)
            verify(testFiles.copy(testFiles.dir + "/stream3.stream", folder + "/qa-20261214-01300" + i + ".stream"))
        im.link_refresh(folder)
        main.store.cfg_dir = folder
        compare(im.linkDirList.length, 4)
        tab.layoutType = 2
        tab.view.layout()
        const cam2 = im.device_createIr(testFiles.cameraAddress2, false)
        const second = tv.module_create(1, cam2, tab.frameList[1])
        verify(second !== null)
        tryVerify(function () { return cam2.device_isConnected }, 15000)
        for (const m of [module, second]) {
            const head = findChild(m.frame.view, "cmbModule")
            const address = m.input.device_ip
            tryCompare(head, "displayText", m.input.device_id + " [" + address + "]")
            // What the box shows, after any cut of its own.
            const t = head.contentItem
            const metrics = Qt.createQmlObject("import QtQuick; TextMetrics {}", tc)
            metrics.font = t.font
            metrics.elide = t.elide
            metrics.elideWidth = t.width - t.leftPadding - t.rightPadding
            metrics.text = t.text
            const shownText = t.truncated ? metrics.elidedText : t.text
            metrics.destroy()
            verify(shownText.endsWith(address + "]"), shownText)
        }
        expectWords("store of one prefix and two camera heads")
        shoot("Names")
        tv.module_delete(second)
        tab.layoutType = 0
        tab.view.layout()
        im.link_deleteAll()
        expectWhole()
    }

    // The toolkit's file and folder dialogs speak the installed language: their captions, buttons
    // and filters.
    function test_fileDialogs() {
        const chinese = /[\u4e00-\u9fff]/.test(qsTrId("Cancel"))
        const english = ["File name", "Filter", "Open", "Cancel", "Save", "OK", "data files", "png files"]
        for (const xfunc of [0, 3]) {
            App.openFileDialog(xfunc, xfunc === 3 ? { getfn: function () { return "/tmp/x.png" } } : 0)
            const texts = []
            tryVerify(function () {
                texts.length = 0
                collectTexts(main.contentItem.parent, texts)
                return texts.indexOf(qsTrId("Cancel")) >= 0
            }, 5000, "the file dialog shows")
            // Its captions take their new words at the next frame's layout.
            waitForRendering(main.contentItem)
            readWhole("file dialog " + xfunc)
            shoot("FileDialog" + xfunc)
            App.fileDialog.close()
            if (chinese)
                for (const t of texts)
                    verify(!english.some(function (w) { return t.indexOf(w) >= 0 }), "English in the file dialog: " + t)
            verify(texts.some(function (t) { return t.indexOf(qsTrId(xfunc === 0 ? "Filter_DataFiles" : "Filter_PngFiles")) === 0 }),
                   "the filter in words: " + texts.join(" | "))
        }
        expectWhole()
    }
    // Every shown text below `item` (pop-ups in the window's overlay included).
    function collectTexts(item, out) {
        if (!item || item.visible === false)
            return
        if (typeof item.text === "string" && item.text !== "" && item.font !== undefined)
            out.push(item.text)
        const kids = item.children || []
        for (let i = 0; i < kids.length; ++i)
            collectTexts(kids[i], out)
    }

    // A failed export's notice keeps the code and says what it means, in the installed language.
    function test_noticeSaysWhatFailed() {
        const notice = view("CommonNotify")
        main.tabManagerView.onSaveFinished("/tmp/x.png", -8)
        tryVerify(function () { return notice.visible }, 5000)
        const text = findChild(notice.contentItem, "noticeText").text
        notice.xclose()
        const meaning = qsTrId("Status_BadArgument")
        verify(meaning !== "Status_BadArgument", "the status texts are translated")
        compare(text, qsTrId("Export") + " /tmp/x.png - " + qsTrId("Fail") + " -8: " + meaning)
        main.tabManagerView.onSaveFinished("/tmp/x.png", 0)
        tryVerify(function () { return notice.visible }, 5000)
        compare(findChild(notice.contentItem, "noticeText").text, qsTrId("Export") + " /tmp/x.png - " + qsTrId("Success"))
        notice.xclose()
    }

    // The chart, table, recorder and pan-tilt modules beside the live picture, and the chart's
    // dialogs (its series list with the statistics boxes among them).
    function test_modulesAndChartDialogs() {
        const tv = main.tabManagerView
        tab.layoutType = 3
        tab.view.layout()
        const items = module.tempCanvas.itemList
        const chart = tv.module_create(4, null, tab.frameList[1])
        verify(chart !== null)
        chart.series_create(items[1], 1, 2)
        const inputs = tv.module_create2(6, module.input, tab.frameList[2])
        const recorder = tv.module_create2(8, module, tab.frameList[3])
        verify(inputs !== null && recorder !== null)
        // Stacked modules are told apart by their names in the frame's box: their kind and what
        // they show, in the installed language.
        const camera = module.input.inputNameShort
        compare(chart.viewName, qsTrId("Chart_Time") + " - " + items[1].meaName)
        compare(inputs.viewName, qsTrId("ModuleKind_TableInput") + " - " + camera)
        compare(recorder.viewName, qsTrId("Recorder") + " - " + camera)
        compare(findChild(tab.frameList[1].view, "cmbModule").displayText, chart.viewName)
        // The source's kind in words of the installed language, not its code.
        tryVerify(function () { return inputs.view.list.itemAtIndex(0) !== null }, 5000)
        const kind = findChild(inputs.view.list.itemAtIndex(0), "value_inputTypeName").xwhole
        compare(kind, qsTrId("InputType_CAMERA"))
        if (/[\u4e00-\u9fff]/.test(qsTrId("Cancel")))
            verify(/[\u4e00-\u9fff]/.test(kind), kind)
        expectWords("chart, input table and recorder table")
        shoot("Modules")
        tv.module_delete(inputs)
        const ptz = tv.module_create2(9, module, tab.frameList[2])
        verify(ptz !== null)
        compare(ptz.viewName, qsTrId("ModuleKind_Ptz") + " - " + camera)
        expectWords("pan-tilt module")
        shoot("Ptz")
        // A marked light box names its rule in its tip while it is typed into.
        const lightBox = findChild(ptz.view, "lightBox")
        lightBox.text = "999"
        lightBox.forceActiveFocus()
        tryVerify(function () { return lightBox.ToolTip.toolTip.opened && lightBox.ToolTip.toolTip.text === lightBox.xrule }, 5000)
        expectWords("pan-tilt module's light rule")
        shoot("PtzLightRule")
        lightBox.text = "0"
        // In a quarter of the window at the size it opens with, nothing is cut at the bottom.
        main.height = 800
        tryVerify(function () { return ptz.view.height < 270 }, 5000)
        expectWords("pan-tilt module in a window of 800")
        // The preset list shows whole rows: none lies across its bottom.
        const presets = findChild(ptz.view, "presetList")
        verify(presets !== null)
        tryVerify(function () { return presets.count > 8 }, 5000)
        const rows = presets.contentItem.children
        for (let i = 0; i < rows.length; ++i) {
            const row = rows[i]
            const top = row.mapToItem(presets, 0, 0).y
            verify(row.height <= 0 || top + row.height <= presets.height + 1 || top >= presets.height - 1,
                   "a preset row at " + top + ".." + (top + row.height) + " of " + presets.height)
        }
        shoot("Ptz800")
        main.height = 900
        const v = chart.view
        for (const [button, name] of [["btnAxis", "ConfigChart"], ["btnConfig", "ModuleConfigChartTime"],
                                      ["btnExport", "ConfigExportChart"]]) {
            mouseClick(findChild(v, button))
            tryVerify(function () { return view(name).opened }, 5000, name)
            expectWords(name)
            shoot(name)
            view(name).xclose()
            tryVerify(function () { return !view(name).visible }, 5000, name)
        }
        // The items a new chart follows: the whole picture's in the installed language, and with
        // more items than rows the scroll bar in sight, so the rows below it are seen to be there.
        const added = testFiles.addRectItems(module.tempCanvas, 4)
        tv.subview_openModuleConfig("AddChartTime", module, null)
        const picker = tv.subview_get("qrc:/Views/Basic/AddChartTime.qml")
        tryVerify(function () { return picker.opened && picker.itemList.itemAtIndex(0) !== null }, 5000)
        compare(findChild(picker.itemList.itemAtIndex(0), "itemName").text, qsTrId("Mea_GLOBAL"))
        if (/[\u4e00-\u9fff]/.test(qsTrId("Cancel")))
            verify(/[\u4e00-\u9fff]/.test(qsTrId("Mea_GLOBAL")), qsTrId("Mea_GLOBAL"))
        verify(picker.itemList.contentHeight > picker.itemList.height)
        const bar = findChild(picker.itemList, "itemScrollBar")
        tryVerify(function () { return bar.visible && bar.contentItem.opacity > 0.5 }, 5000, "the item list's scroll bar in sight: " + bar.visible + " " + bar.contentItem.opacity)
        expectWords("chart's item list")
        picker.xclose()
        for (let i = 0; i < added; ++i)
            module.tempCanvas.item_delete(module.tempCanvas.itemList[module.tempCanvas.itemList.length - 1])
        tv.module_delete(ptz)
        tv.module_delete(recorder)
        tv.module_delete(chart)
        tab.layoutType = 0
        tab.view.layout()
        expectWhole()
    }
}
