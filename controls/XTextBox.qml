import QtQuick
import QtQuick.Controls

TextField {
    id: root
    implicitWidth: 100
    implicitHeight: 40
    hoverEnabled: true
    verticalAlignment: TextInput.AlignVCenter
    color: enabled ? "#ffffff" : "#a0a0a0"
    placeholderTextColor: "#a0a0a080"
    selectedTextColor: "#a0a0a0"
    // Disabled wins over focused, focused over hovered.
    background: Rectangle {
        implicitWidth: root.width
        implicitHeight: root.height
        color: XTheme.input_colors4[!root.enabled ? 3 : root.activeFocus ? 2 : root.hovered ? 1 : 0]
    }

    // As the inputs' field (XInputField): a text longer than the box shows its start while
    // nobody edits it, and reads whole in the tip.
    readonly property bool xcut: contentWidth > width - leftPadding - rightPadding
    // The whole text where the box cuts it: the tip's text.
    readonly property string xwholeTip: xcut ? text : ""
    ToolTip.text: xwholeTip
    ToolTip.visible: xwholeTip !== "" && hovered && !activeFocus
    ToolTip.delay: 500
    function _xshowStart() {
        if (!activeFocus)
            cursorPosition = 0
    }
    onTextChanged: _xshowStart()
    onActiveFocusChanged: _xshowStart()
    onWidthChanged: _xshowStart()
}
