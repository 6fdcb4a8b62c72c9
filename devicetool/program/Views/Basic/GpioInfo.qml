import QtQuick
import Kiv 1.0
import Ostrel 1.0
import "Checks.js" as Checks

// What each GPIO input and output is used for.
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
        objectName: "input0"
        xname: qsTrId("Input") + 1
    }
    FieldEnum {
        objectName: "input1"
        xname: qsTrId("Input") + 2
    }
    FieldEnum {
        objectName: "output0"
        xname: qsTrId("Output") + 1
    }
    FieldEnum {
        objectName: "output1"
        xname: qsTrId("Output") + 2
    }

}
