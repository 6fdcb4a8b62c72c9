import QtQuick
import QtQuick.Controls

// A text cell. A text longer than its column (a result with its reason, a translation) ends in an
// ellipsis and shows whole as the tool tip while the mouse is over it.
Item {
    id: root
    property var xview: null
    property alias xtext: label.text
    property alias xtextColor: label.color
    implicitWidth: 100
    implicitHeight: 40
    XText {
        id: label
        x: root.xview ? root.xview.xmargin : 12
        width: root.width - x
        anchors.verticalCenter: parent.verticalCenter
        elide: Text.ElideRight
    }
    HoverHandler {
        id: hover
    }

    // Made when first needed: most cells never show one.
    readonly property bool _xtipVisible: label.truncated && hover.hovered && visible
    property ToolTip _xtooltip: null
    // The tip's text and visibility are bound as it is made: the component's own scope does not
    // reach this document's ids for the QML tools.
    on_XtipVisibleChanged: {
        if (_xtipVisible && !_xtooltip)
            _xtooltip = tipComponent.createObject(root, {
                text: Qt.binding(() => label.text),
                visible: Qt.binding(() => root._xtipVisible)
            })
    }
    Component {
        id: tipComponent
        ToolTip {
            id: tip
            delay: 300
            // As wide as the window allows, wrapped beyond that: the whole text, never cut.
            contentItem: XText {
                text: tip.text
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
