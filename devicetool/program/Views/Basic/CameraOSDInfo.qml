import QtQuick
import Kiv 1.0
import Ostrel 1.0
import "Checks.js" as Checks

// The on-screen display: where the location name and the time are drawn, and their colour.
Column {
    id: root
    spacing: 2
    property var xmodel: null
    property real xnameWidth: 150
    property real xvalueWidth: 200
    property var gbl_commonManager: CApp.commonManager

    function model2view() {
        if (!xmodel)
            return
        Checks.modelToView(root, xmodel)
    }

    function view2model() {
        if (!xmodel)
            return
        Checks.viewToModel(root, xmodel)
    }

    FieldBool {
        objectName: "loc_enable"
        xname: qsTrId("LocationEnable")
    }
    FieldInt {
        objectName: "loc_x"
        xname: qsTrId("LocationX")
    }
    FieldInt {
        objectName: "loc_y"
        xname: qsTrId("LocationY")
    }
    FieldText {
        objectName: "loc_name"
        xname: qsTrId("LocationName")
    }
    FieldBool {
        objectName: "time_enable"
        xname: qsTrId("TimeEnable")
    }
    FieldInt {
        objectName: "time_x"
        xname: qsTrId("TimeX")
    }
    FieldInt {
        objectName: "time_y"
        xname: qsTrId("TimeY")
    }
    FieldColor {
        objectName: "color"
        xname: qsTrId("Color")
    }

}
