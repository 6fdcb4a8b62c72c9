import QtQuick
import Kiv 1.0
import "Checks.js" as Checks

// The option box of the record field its objectName names, over the common manager's list the
// record's table names (fieldInfo of the model); the panel it stands in (its parent) gives the
// model, the common manager and the column widths.
XInputEnum {
    // The record and its field: the panel's model and the objectName unless given.
    property var xmodel: parent && parent.xmodel ? parent.xmodel : null
    property string xprop: objectName
    readonly property var xfield: xmodel ? xmodel.fieldInfo(xprop) : ({})
    height: 32
    xpanelNameWidth: parent ? parent.xnameWidth : 0
    xpanelValueWidth: parent ? parent.xvalueWidth : 0
    xreadonly: xfield.readOnly === true
    xoptions: Checks.withValue(parent && xfield.options ? parent.gbl_commonManager[xfield.options] : [], xvalue)
}
