import QtQuick
import Kiv 1.0
import Ostrel 1.0
import "Checks.js" as Checks

// The destriping filter's type and parameters.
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

    FieldEnum {
        objectName: "type"
        xname: qsTrId("DestripInfo_type")
    }
    FieldInt {
        objectName: "s0_radius"
        xname: qsTrId("DestripInfo_s0_radius")
    }
    FieldInt {
        objectName: "s0_regular"
        xname: qsTrId("DestripInfo_s0_regular")
    }
    FieldInt {
        objectName: "s1_radius"
        xname: qsTrId("DestripInfo_s1_radius")
    }
    FieldInt {
        objectName: "s1_regular"
        xname: qsTrId("DestripInfo_s1_regular")
    }
    FieldInt {
        objectName: "sub_y"
        xname: qsTrId("DestripInfo_sub_y")
    }
    FieldInt {
        objectName: "sub_t"
        xname: qsTrId("DestripInfo_sub_t")
    }

}
