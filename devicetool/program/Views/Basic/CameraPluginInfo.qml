import QtQuick
import Kiv 1.0
import Ostrel 1.0
import "Checks.js" as Checks

// The camera's services: their versions (shown only), switches and account.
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

    XHead { width: root.xnameWidth + root.xvalueWidth; height: 30; xtext: qsTrId("ReadOnly") }
    FieldInt {
        objectName: "onvif_version"
        xname: qsTrId("onvif_version")
    }
    FieldInt {
        objectName: "gb28181_version"
        xname: qsTrId("gb28181_version")
    }
    FieldInt {
        objectName: "modbus_version"
        xname: qsTrId("modbus_version")
    }
    XHead { width: root.xnameWidth + root.xvalueWidth; height: 30; xtext: qsTrId("ReadWrite") }
    FieldBool {
        objectName: "onvif_enable"
        xname: qsTrId("onvif_enable")
    }
    FieldBool {
        objectName: "gb28181_enable"
        xname: qsTrId("gb28181_enable")
    }
    FieldEnum {
        objectName: "modbus_enable"
        xname: qsTrId("modbus_enable")
    }
    FieldEnum {
        objectName: "kqdatavm_enable"
        xname: qsTrId("kqdatavm_enable")
    }
    FieldBool {
        objectName: "h5_enable"
        xname: qsTrId("h5_enable")
    }
    FieldText {
        objectName: "username"
        xname: qsTrId("Username")
    }
    FieldText {
        objectName: "password"
        xname: qsTrId("Password")
    }

}
