import QtQuick
import Kiv 1.0
import Ostrel 1.0
import "Checks.js" as Checks

// The serial port: its use, address and line settings.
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
        objectName: "usage"
        xname: qsTrId("sp_usage")
    }
    FieldInt {
        objectName: "portAddr"
        xname: qsTrId("sp_portAddr")
    }
    FieldEnum {
        objectName: "baudRate"
        xname: qsTrId("sp_baudRate")
    }
    FieldEnum {
        objectName: "dataBits"
        xname: qsTrId("sp_dataBits")
    }
    FieldEnum {
        objectName: "stopBits"
        xname: qsTrId("sp_stopBits")
    }
    FieldEnum {
        objectName: "parity"
        xname: qsTrId("sp_parity")
    }

}
