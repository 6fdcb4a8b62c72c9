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
    ToolTip.text: text
    ToolTip.visible: xcut && hovered && !activeFocus
    ToolTip.delay: 500
    function _xshowStart() {
        if (!activeFocus)
            cursorPosition = 0
    }
    onTextChanged: _xshowStart()
    onActiveFocusChanged: _xshowStart()
    onWidthChanged: _xshowStart()
}
