import QtQuick
import Kiv 1.0
import Ostrel 1.0
import "Checks.js" as Checks

// The camera's basic record: the name, ratios and image options a user may change, then the
// identities and the data size, shown only.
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
        dataWHF.init(xmodel.dataWHF)
    }

    function view2model() {
        if (!xmodel)
            return
        Checks.viewToModel(root, xmodel)
    }

    XHead { width: root.xnameWidth + root.xvalueWidth; height: 30; xtext: qsTrId("ReadWrite") }
    FieldText {
        xrule_notNull: true
        objectName: "cameraName"
        xname: qsTrId("DeviceName")
    }
    FieldEnum {
        objectName: "dataRatio"
        xname: qsTrId("DataRatio")
    }
    FieldEnum {
        objectName: "sendRatio"
        xname: qsTrId("SendRatio")
    }
    FieldEnum {
        objectName: "dataTransform"
        xname: qsTrId("DataTransform")
    }
    FieldEnum {
        objectName: "desmearLevel"
        xname: qsTrId("DesmearLevel")
    }
    FieldBool {
        objectName: "filterMedian"
        xname: qsTrId("FilterMedian")
    }
    XHead { width: root.xnameWidth + root.xvalueWidth; height: 30; xtext: qsTrId("ReadOnly") }
    FieldText {
        objectName: "cameraId"
        xname: qsTrId("DeviceId")
    }
    FieldText {
        objectName: "cameraType"
        xname: qsTrId("DeviceType")
    }
    FieldText {
        objectName: "fpaId"
        xname: qsTrId("FPAId")
    }
    FieldText {
        objectName: "hardwareId"
        xname: qsTrId("HardwareId")
    }
    FieldText {
        objectName: "softwareId"
        xname: qsTrId("SoftwareId")
    }
    // Built from the data size and frame rate, no field of its own: shown only.
    FieldText {
        id: dataWHF
        objectName: "dataWHF"
        xname: qsTrId("DataWHF")
        xreadonly: true
    }
}
