import QtQuick
import Kiv 1.0

// The text editor of the record field its objectName names: the most bytes an editable text
// holds and the read-only flag follow the record's table (fieldInfo of the model); the panel it
// stands in (its parent) gives the model and the column widths.
XInputString {
    // The record and its field: the panel's model and the objectName unless given.
    property var xmodel: parent && parent.xmodel ? parent.xmodel : null
    property string xprop: objectName
    readonly property var xfield: xmodel ? xmodel.fieldInfo(xprop) : ({})
    height: 32
    xpanelNameWidth: parent ? parent.xnameWidth : 0
    xpanelValueWidth: parent ? parent.xvalueWidth : 0
    xreadonly: xfield.readOnly === true
    xrule_maxBytes: xfield.kind === "text" && xfield.readOnly !== true ? xfield.maxBytes : 0
}
