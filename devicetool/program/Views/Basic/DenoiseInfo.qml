import QtQuick
import Kiv 1.0
import Ostrel 1.0
import "Checks.js" as Checks

// The denoising filter's type and parameters.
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
        xname: qsTrId("DenoiseInfo_type")
    }
    FieldInt {
        objectName: "gf_radius"
        xname: qsTrId("DenoiseInfo_gf_radius")
    }
    FieldInt {
        objectName: "gf_regular"
        xname: qsTrId("DenoiseInfo_gf_regular")
    }

}
