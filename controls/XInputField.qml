import QtQuick
import QtQuick.Controls

// The one-line text field of the number and text inputs, in the input colours of the theme. A
// read-only field has no box, whatever the mouse or the focus: its value reads as shown, not as
// something to type into; it can still be selected and copied.
// A text longer than the box shows its start while nobody edits it (a sign or the first digit is
// never out of view), and the whole text as the tip under the mouse.
TextField {
    id: root
    property int xvalueMargin: 12
    leftPadding: xvalueMargin
    hoverEnabled: true
    verticalAlignment: TextInput.AlignVCenter
    color: enabled ? XTheme.text_color : XTheme.text_color_disabled
    selectByMouse: true
    background: Rectangle {
        color: root.readOnly ? "transparent"
                             : XTheme.input_colors4[!root.enabled ? 3 : root.activeFocus ? 2 : root.hovered ? 1 : 0]
    }

    // The text reaches past the box.
    readonly property bool xcut: contentWidth > width - leftPadding - rightPadding
    // The whole text where the box cuts it: the tip's text.
    readonly property string xwholeTip: xcut ? text : ""
    ToolTip.text: xwholeTip
    ToolTip.visible: xwholeTip !== "" && hovered && !activeFocus
    ToolTip.delay: 500

    // A field sets its cursor after the text it is given, which scrolls the start out of view.
    function _xshowStart() {
        if (!activeFocus)
            cursorPosition = 0
    }
    onTextChanged: _xshowStart()
    onActiveFocusChanged: _xshowStart()
    onWidthChanged: _xshowStart()
}
