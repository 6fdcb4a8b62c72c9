import QtQuick
import Kiv 1.0

// The slider of the integer record field its objectName names, over the range of the record's
// table (fieldInfo of the model) in steps of 1; the panel it stands in (its parent) gives the
// model and the column widths.
XInputFloatSlider {
    // The record and its field: the panel's model and the objectName unless given.
    property var xmodel: parent && parent.xmodel ? parent.xmodel : null
    property string xprop: objectName
    readonly property var xfield: xmodel ? xmodel.fieldInfo(xprop) : ({})
    height: 32
    xpanelNameWidth: parent ? parent.xnameWidth : 0
    xpanelValueWidth: parent ? parent.xvalueWidth : 0
    xreadonly: xfield.readOnly === true
    xmin: xfield.min !== undefined ? xfield.min : 0
    xmax: xfield.max !== undefined ? xfield.max : 0
    xstep: 1
    xformat: xfield.decimals !== undefined ? xfield.decimals : 0
}
