pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// A labelled row of a settings form: caption panel, value panel that the typed inputs put their
// editor into, and a red frame over the value panel while the input is invalid.
Item {
    id: root
    property bool xrule_isInputValid: true
    property color xpanelNameColor: XTheme.fill_color_5
    property real xpanelNameWidth: 100
    property int xpanelNameSpacing: 4
    property int xnameMargin: 12
    property alias xname: nameText.text
    property alias xnameFontSize: nameText.font.pixelSize
    property alias xnameColor: nameText.color
    property string xtip: ""
    property real xpanelValueWidth: 100
    property color xpanelValueColor: XTheme.input_colors4[0]
    readonly property Item xpanelValueLoader: valuePanel
    property int xvalueMargin: 12
    property bool xreadonly: false

    width: xpanelNameWidth + xpanelNameSpacing + xpanelValueWidth
    implicitHeight: 32

    Rectangle {
        id: namePanel
        objectName: "xnamePanel"
        width: root.xpanelNameWidth
        height: root.height
        color: root.xpanelNameColor

        // A caption longer than its panel (a translation, say) ends in an ellipsis and shows whole
        // in the tool tip, instead of running under the value. It keeps its whole room: the rule's
        // tip only takes what the caption leaves.
        XText {
            id: nameText
            objectName: "xnameText"
            x: root.xnameMargin
            width: Math.max(0, namePanel.width - root.xnameMargin - 4)
            elide: Text.ElideRight
            anchors.verticalCenter: parent.verticalCenter
        }
        HoverHandler {
            id: nameHover
            enabled: root._xtipText !== ""
        }

        // The rule of an invalid input, inside the row's own name panel: it is drawn with the row,
        // so it shows only while the row does (its panel, page or dialog shown, scrolled into its
        // view), moves and clips with it, and covers no other control. It shows only where it reads
        // whole, on one line and in the normal font, right of the caption; a longer rule is left
        // to the hover tip, which holds it too, and the row shows its red frame alone.
        Rectangle {
            id: ruleTip
            objectName: "xruleTip"
            visible: root._xruleText !== "" && !root.xrule_isInputValid && root._xruleFits
            anchors.right: parent.right
            anchors.rightMargin: 2
            anchors.verticalCenter: parent.verticalCenter
            width: ruleText.implicitWidth + 2 * root._xrulePadding
            height: Math.max(0, namePanel.height - 4)
            color: "#000000"
            border.width: 1
            border.color: "#a0a0a0"
            XText {
                id: ruleText
                anchors.fill: parent
                anchors.leftMargin: root._xrulePadding
                anchors.rightMargin: root._xrulePadding
                anchors.topMargin: 1
                anchors.bottomMargin: 1
                text: root._xruleText
            }
        }
    }

    Item {
        id: valuePanel
        objectName: "xpanelValue"
        x: root.xpanelNameWidth + root.xpanelNameSpacing
        width: root.xpanelValueWidth
        height: root.height
    }

    Rectangle {
        objectName: "xvalidityFrame"
        x: valuePanel.x
        width: valuePanel.width
        height: root.height
        color: "transparent"
        border.width: 1
        border.color: "#ff0000"
        visible: !root.xrule_isInputValid
    }

    // The rule's words as the tip holds them, without the blanks they are joined with.
    readonly property string _xruleText: xtip.trim()
    readonly property int _xrulePadding: 4
    // Whether the rule's tip fits whole between the caption's end (as the caption reads whole,
    // or as far as it reaches when cut) and the panel's right end, one line in the tip's height.
    readonly property real _xruleRoom: namePanel.width - 2
        - (nameText.text === "" ? 2 : root.xnameMargin + Math.min(nameText.implicitWidth, nameText.width) + 8)
    readonly property bool _xruleFits: ruleText.implicitWidth + 2 * _xrulePadding <= _xruleRoom
        && ruleText.implicitHeight <= ruleTip.height - 2
    // The hover tip is made when first needed: a popup per row would make every form costly to
    // create, and most rows never show one. It lies over the window, so it shows only while the
    // row itself is shown (a closed dialog, a hidden page or panel hides it).
    readonly property string _xtipText: nameText.truncated ? (xtip !== "" ? nameText.text + "\n" + xtip : nameText.text) : xtip
    readonly property bool _xtipVisible: _xtipText !== "" && nameHover.hovered && visible
    property ToolTip _xtooltip: null
    on_XtipVisibleChanged: {
        if (_xtipVisible && !_xtooltip)
            _xtooltip = tipComponent.createObject(namePanel)
    }

    Component {
        id: tipComponent
        ToolTip {
            // Beside the row, level with it, rather than over the row above (a form's rows lie
            // close together: the tip would hide the caption above it).
            x: root.width + 4
            y: 0
            text: root._xtipText
            visible: root._xtipVisible
            closePolicy: Popup.NoAutoClose
            contentItem: XText {
                text: root._xtipText
            }
            background: Rectangle {
                color: "#000000"
                border.width: 1
                border.color: "#a0a0a0"
            }
        }
    }
}
