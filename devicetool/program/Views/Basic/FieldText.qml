import QtQuick
import Kiv 1.0

// The text editor of the record field its objectName names: the most bytes an editable text
// holds and the read-only flag follow the record's table (fieldInfo of the model); the panel it
// stands in (its parent) gives the model and the column widths.
XInputString {
    readonly property var xfield: parent && parent.xmodel ? parent.xmodel.fieldInfo(objectName) : ({})
    height: 32
    xpanelNameWidth: parent ? parent.xnameWidth : 0
    xpanelValueWidth: parent ? parent.xvalueWidth : 0
    xreadonly: xfield.readOnly === true
    xrule_maxBytes: xfield.kind === "text" && xfield.readOnly !== true ? xfield.maxBytes : 0
}
