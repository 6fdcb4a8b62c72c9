import QtQuick
import QtTest
import Kiv 1.0

TestCase {
    id: testCase
    name: "XTheme"
    width: 400
    height: 300
    visible: true
    when: windowShown

    property url probeUrl

    XColorPicker { id: pickerA; xcolor: "#111111" }
    XColorPicker { id: pickerB; y: 30; xcolor: "#222222" }

    function sameColour(actual, expected, what) {
        verify(Qt.colorEqual(actual, expected), what + ": " + actual + " != " + expected)
    }

    // The shade values themselves are checked against their rule by gen_theme_shades.py --check;
    // here only that the theme carries them.
    function test_shadeSamples() {
        compare(XTheme.color_primary_light_1.toString(), "#53a8ff")
        compare(XTheme.color_primary_dark_9.toString(), "#18222c")
        compare(XTheme.color_danger_dark_1.toString(), "#df6363")
        compare(XTheme.color_info_dark_9.toString(), "#202121")
        compare(XTheme.form_colors4[3].toString(), "#2a598a")
    }

    function test_buttonArray() {
        compare(XTheme._button_array.length, 13)
        for (let n = 0; n < 13; ++n) {
            const style = XTheme._button_array[n]
            verify(style === XTheme["_button" + n])
            for (const l of ["fg", "bg", "bo"])
                compare(style[l].length, 4, "_button" + n + "." + l)
        }
        // The absolute values the names stand for.
        sameColour(XTheme.button_default_text_color, "#CFD3DC", "default text")
        sameColour(XTheme.button_disabled_border_color, "#414243", "disabled border")
        for (const s of ["fgbgbo_icon", "fgbgbo_icon_2", "fgbgbo_text", "fgbgbo_update", "fgbgbo_delete", "fgbgbo_create"])
            compare(XTheme[s].bo.length, 0, s)
    }

    function test_pathToUrl() {
        compare(XTheme.fn_os2url("/home/u/x"), "file:///home/u/x")
        compare(XTheme.fn_os2url("/img/a b.png"), "file:///img/a b.png")
        compare(XTheme.fn_os2url("/img/a#1.png"), "file:///img/a%231.png")
        compare(XTheme.fn_os2url("/img/q?.png"), "file:///img/q%3F.png")
        compare(XTheme.fn_os2url("/img/50%25.png"), "file:///img/50%2525.png")
        compare(XTheme.fn_os2url(""), "")
    }

    function test_urlToPath() {
        compare(XTheme.fn_url2os("file:///home/u/x"), "/home/u/x")
        compare(XTheme.fn_url2os("file:///img/a%20b.png"), "/img/a b.png")
        compare(XTheme.fn_url2os("file:///img/a%231.png"), "/img/a#1.png")
        compare(XTheme.fn_url2os("file:///img/50%25.png"), "/img/50%.png")
        // A stray '%' is read as itself rather than failing.
        compare(XTheme.fn_url2os("file:///img/50%.png"), "/img/50%.png")
        compare(XTheme.fn_url2os(""), "")
        // A plain path is already a path.
        compare(XTheme.fn_url2os("/img/50%25 #1.png"), "/img/50%25 #1.png")
        probeUrl = "file:///img/x%3Fy%23z.png"
        compare(XTheme.fn_url2os(probeUrl), "/img/x?y#z.png")
    }

    function test_roundTrip_data() {
        return [
            { tag: "space", path: "/tmp/a b/c d.png" },
            { tag: "hash", path: "/tmp/a#b/#c.png" },
            { tag: "question", path: "/tmp/what?.png" },
            { tag: "percent25", path: "/tmp/50%25.png" },
            { tag: "percent", path: "/tmp/50%.png" },
            { tag: "unicode", path: "/tmp/温度 ü.png" },
            { tag: "mixed", path: "/tmp/%41#?%2F &+;=.png" }
        ]
    }

    function test_roundTrip(data) {
        const url = XTheme.fn_os2url(data.path)
        compare(XTheme.fn_url2os(url), data.path)
        probeUrl = url
        compare(XTheme.fn_url2os(probeUrl), data.path)
    }

    function test_colourDialogRetargets() {
        const dialog = XTheme.colorDialog
        compare(dialog.title, "SelectColor")
        compare(dialog.modality, Qt.ApplicationModal)
        XTheme.openColorDialog(pickerA)
        tryCompare(dialog, "visible", true)
        verify(dialog.colorPicker === pickerA)
        sameColour(dialog.selectedColor, "#111111", "starts at A's colour")
        XTheme.openColorDialog(pickerB)
        tryCompare(dialog, "visible", true)
        verify(dialog.colorPicker === pickerB)
        sameColour(dialog.selectedColor, "#222222", "starts at B's colour")
        dialog.selectedColor = "#336699"
        dialog.accept()
        tryCompare(dialog, "visible", false)
        sameColour(pickerA.xcolor, "#111111", "A unchanged")
        sameColour(pickerB.xcolor, "#336699", "B takes the choice")

        XTheme.openColorDialog(pickerA)
        tryCompare(dialog, "visible", true)
        dialog.selectedColor = "#ff0000"
        dialog.reject()
        tryCompare(dialog, "visible", false)
        sameColour(pickerA.xcolor, "#111111", "rejected leaves A")
    }

    function test_colourDialogForPlainObject() {
        const holder = createTemporaryQmlObject("import QtQuick; QtObject { property color xcolor: \"#445566\" }", testCase)
        const dialog = XTheme.colorDialog
        // An object outside any window uses the window the dialog last showed in.
        XTheme.openColorDialog(pickerA)
        tryCompare(dialog, "visible", true)
        XTheme.openColorDialog(holder)
        tryCompare(dialog, "visible", true)
        verify(dialog.colorPicker === holder)
        dialog.selectedColor = "#010203"
        dialog.accept()
        tryCompare(dialog, "visible", false)
        sameColour(holder.xcolor, "#010203", "plain object takes the choice")
        sameColour(pickerA.xcolor, "#111111", "A unchanged")
        XTheme.openColorDialog(null)
        verify(!dialog.visible)
    }

    function test_writableColoursFollowed() {
        const saved = XTheme.tab_colors4
        XTheme.tab_colors4 = ["#010101", "#020202", "#030303", "#040404"]
        compare(XTheme.tab_colors4[2], "#030303")
        XTheme.tab_colors4 = saved
        sameColour(XTheme.popup_color_head, XTheme.color_dark, "popup head")
    }
}
