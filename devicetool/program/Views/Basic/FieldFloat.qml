import QtQuick
import Kiv 1.0

// The decimal editor of the record field its objectName names: range, decimals and read-only
// flag follow the record's table (fieldInfo of the model); the panel it stands in (its parent)
// gives the model and the column widths.
XInputFloat {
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
    xrule_minOpen: xfield.minOpen === true
    xformat: xfield.decimals !== undefined ? xfield.decimals : 1
    // The record's value reads whole, and goes back as it is typed (or, for a field of counts, as
    // the count nearest to it).
    xexact: true
    xnearest: xfield.nearest === true
}
