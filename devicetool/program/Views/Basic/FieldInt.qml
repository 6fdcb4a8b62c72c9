import QtQuick
import Kiv 1.0

// The integer editor of the record field its objectName names: range and read-only flag follow
// the record's table (fieldInfo of the model); the panel it stands in (its parent) gives the
// model and the column widths.
XInputInt {
    // The record and its field: the panel's model and the objectName unless given.
    property var xmodel: parent && parent.xmodel ? parent.xmodel : null
    property string xprop: objectName
    readonly property var xfield: xmodel ? xmodel.fieldInfo(xprop) : ({})
    height: 32
    xpanelNameWidth: parent ? parent.xnameWidth : 0
    xpanelValueWidth: parent ? parent.xvalueWidth : 0
    xreadonly: xfield.readOnly === true
    xrule_rangeType: xfield.readOnly === true ? 0 : 3
    xrule_rangeMin: xfield.min !== undefined ? xfield.min : 0
    xrule_rangeMax: xfield.max !== undefined ? xfield.max : 0
}
