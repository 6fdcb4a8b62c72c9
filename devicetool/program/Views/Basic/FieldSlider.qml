import QtQuick
import Kiv 1.0

// The slider of the integer record field its objectName names, over the range of the record's
// table (fieldInfo of the model) in steps of 1; the panel it stands in (its parent) gives the
// model and the column widths.
XInputFloatSlider {
    readonly property var xfield: parent && parent.xmodel ? parent.xmodel.fieldInfo(objectName) : ({})
    height: 32
    xpanelNameWidth: parent ? parent.xnameWidth : 0
    xpanelValueWidth: parent ? parent.xvalueWidth : 0
    xreadonly: xfield.readOnly === true
    xmin: xfield.min !== undefined ? xfield.min : 0
    xmax: xfield.max !== undefined ? xfield.max : 0
    xstep: 1
    xformat: xfield.decimals !== undefined ? xfield.decimals : 0
}
