import QtQuick
import QtQuick.Controls

// The one-line text field of the number and text inputs, in the input colours of the theme. A
// read-only field has no box, whatever the mouse or the focus: its value reads as shown, not as
// something to type into; it can still be selected and copied.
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
}
