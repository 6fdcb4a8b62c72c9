import QtQuick
import QtTest
import Ostrel 1.0

// The measurement tool bar as the main window places it, against the real canvas manager.
TestCase {
    id: tc
    name: "MeaToolBar"
    when: windowShown
    width: 1400
    height: 800

    property var main: null
    property var bar: null
    readonly property var cm: CApp.tempCanvasManager

    function initTestCase() {
        const c = Qt.createComponent("qrc:/Views/Main.qml")
        compare(c.status, Component.Ready, c.errorString())
        main = c.createObject(null)
        verify(main !== null)
        tryVerify(() => CApp.tabManager.view === main.tabManagerView, 30000)
        bar = main.menuMeaTool
        verify(bar !== null)
    }

    function cleanupTestCase() {
        cm.hideAll = false
        cm.tool = 0
        main.destroy()
    }

    function findNamed(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const f = findNamed(item.children[i], name)
            if (f)
                return f
        }
        return null
    }
    function button(name) { return findNamed(bar, name) }
    function cell(i) { return findNamed(bar.popupGrid.contentItem, "gridCell" + i) }
    function openGrid() {
        mouseClick(button("btnMore"))
        tryCompare(bar.popupGrid, "opened", true)
    }

    // The bar placed in the main window drives the real canvas manager and follows it; its own
    // rules are the panel's test's.
    function test_toolBar() {
        openGrid()
        mouseClick(cell(7))
        tryCompare(bar.popupGrid, "visible", false)
        compare(cm.tool, 10)
        compare(button("btn3").iconSource, "qrc:/Icons/square-outline.svg")
        cm.tool = 7
        compare(bar.selectedTool, 7)
        // A tool picked after hiding clears the canvases' hide-all.
        openGrid()
        mouseClick(findNamed(bar.popupGrid.contentItem, "btnHide"))
        verify(cm.hideAll)
        mouseClick(cell(0))
        compare(cm.tool, 1)
        verify(!cm.hideAll)
    }
}
