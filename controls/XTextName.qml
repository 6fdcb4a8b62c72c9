pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kiv

// A name (a file, a path, a camera's address) that is cut in its middle where it does not fit,
// so that its start and its distinguishing end show; a cut name shows whole as the tool tip while
// the mouse is over it. Set `xwhole`, not `text`.
XText {
    id: root
    property string xwhole: ""
    readonly property bool xcut: text !== xwhole
    // Whether the pointer is over the name. A view whose own mouse area lies over the name (and so
    // takes the hover) sets it from that area.
    property bool xhovered: hover.hovered
    text: XUtil.elideName(xwhole, font, width - leftPadding - rightPadding)
    HoverHandler {
        id: hover
        enabled: root.xcut
    }

    // Made when first needed: most names never show one.
    readonly property bool _xtipVisible: xcut && xhovered && visible
    property ToolTip _xtooltip: null
    on_XtipVisibleChanged: {
        if (_xtipVisible && !_xtooltip)
            _xtooltip = tipComponent.createObject(root)
    }
    Component {
        id: tipComponent
        ToolTip {
            text: root.xwhole
            visible: root._xtipVisible
            delay: 300
            contentItem: XText {
                text: root.xwhole
                wrapMode: Text.Wrap
            }
            background: Rectangle {
                color: "#000000"
                border.width: 1
                border.color: "#a0a0a0"
            }
        }
    }
}
