import QtQuick
import Kiv 1.0

// The colour of the record field its objectName names, read-only as the record's table says
// (fieldInfo of the model); the panel it stands in (its parent) gives the model and the widths
// unless the editor names its own (xmodel, xprop).
XInputColor {
    // The record and its field: the panel's model and the objectName unless given.
    property var xmodel: parent && parent.xmodel ? parent.xmodel : null
    property string xprop: objectName
    readonly property var xfield: xmodel ? xmodel.fieldInfo(xprop) : ({})
    height: 32
    xpanelNameWidth: parent ? parent.xnameWidth : 0
    xpanelValueWidth: parent ? parent.xvalueWidth : 0
    xreadonly: xfield.readOnly === true
}
