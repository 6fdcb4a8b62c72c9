import QtQuick
import QtTest
import Thermal.Panels 1.0

// The drawing tool bar against a stand-in canvas manager, driven by clicks: a tool picked in the
// grid takes its group's button and goes to the manager; the hide switch follows its own clicks.
TestCase {
    id: tc
    name: "MeaToolBar"
    when: windowShown; visible: true
    width: 600; height: 400

    QtObject {
        id: fake
        property int tool: 0
        property bool hideAll: false
    }
    readonly property var icons: ["cursor-default", "circle", "point1x1", "point3x3", "pointcross", "slash-forward",
        "axis", "ellipse-outline", "hexagon-outline", "rectangle-outline", "octagram-outline", "pencil",
        "pencil-box", "eye-outline"]
    readonly property var toolList: icons.map((icon, t) => ({ type: t, name: "name" + t, desc: "desc" + t,
                                                              icon: "qrc:/Icons/" + icon + ".svg" }))
    MeaToolBar { id: bar; canvasManager: fake; tools: tc.toolList }

    function button(name) { return findChild(bar, name) }
    function cell(i) { return findChild(bar.popupGrid.contentItem, "gridCell" + i) }
    function openGrid() {
        mouseClick(button("btnMore"))
        tryCompare(bar.popupGrid, "opened", true)
    }

    function test_toolBar() {
        const fourth = button("btn3")
        compare(fourth.tool, 9)
        verify(button("btnSelect").xselected)

        // The grid's fourth column, second row: tool 10, named while hovered, takes the fourth
        // group's button; the other groups keep theirs.
        openGrid()
        mouseMove(cell(7))
        compare([bar.toolGrid_name, bar.toolGrid_desc], ["name10", "desc10"])
        mouseClick(cell(7))
        tryCompare(bar.popupGrid, "visible", false)
        compare([fourth.tool, fourth.iconSource, fake.tool], [10, toolList[10].icon, 10])
        verify(fourth.xselected && !button("btnSelect").xselected)
        compare([button("btn0").tool, button("btn1").tool, button("btn2").tool], [1, 5, 6])

        // An empty cell closes the grid and changes nothing.
        openGrid()
        mouseClick(cell(1))
        tryCompare(bar.popupGrid, "visible", false)
        compare([fake.tool, fourth.tool], [10, 10])

        // A tool set elsewhere shows here; the bar's own buttons write the manager.
        fake.tool = 7
        compare(bar.selectedTool, 7)
        verify(!fourth.xselected)
        mouseClick(fourth)
        compare(fake.tool, 10)
        mouseClick(button("btnSelect"))
        compare(fake.tool, 0)

        // Hide follows its own clicks: a tool picked later clears the manager's hide-all only.
        openGrid()
        const hide = findChild(bar.popupGrid.contentItem, "btnHide")
        mouseClick(hide)
        verify(fake.hideAll && hide.xselected)
        mouseClick(cell(0))
        tryCompare(bar.popupGrid, "visible", false)
        compare(fake.tool, 1)
        fake.hideAll = false
        verify(hide.xselected)
    }
}
