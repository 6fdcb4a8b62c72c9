import QtQuick
import Kiv 1.0

// The switch of the record field its objectName names, read-only as the record's table says
// (fieldInfo of the model); the panel it stands in (its parent) gives the model and the widths.
XInputBool {
    readonly property var xfield: parent && parent.xmodel ? parent.xmodel.fieldInfo(objectName) : ({})
    height: 32
    xpanelNameWidth: parent ? parent.xnameWidth : 0
    xpanelValueWidth: parent ? parent.xvalueWidth : 0
    xreadonly: xfield.readOnly === true
}
