import QtQuick
import Kiv 1.0
import Ostrel 1.0
import "Checks.js" as Checks

// The GB/T 28181 client: SIP server, device ids and ports, registration and keep-alive.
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
        objectName: "headEnable"
        xname: qsTrId("Enable")
    }
    FieldText {
        objectName: "serverId"
        xname: qsTrId("ServerId")
    }
    FieldText {
        onXvalueChanged: xrule_isInputValid = Checks.isIpv4(xvalue)
        objectName: "serverIp"
        xname: qsTrId("ServerIp")
    }
    FieldInt {
        objectName: "serverPort"
        xname: qsTrId("ServerPort")
    }
    FieldText {
        objectName: "deviceId"
        xname: qsTrId("DeviceId")
    }
    FieldInt {
        objectName: "devicePort"
        xname: qsTrId("DevicePort")
    }
    FieldInt {
        objectName: "devicePortRtp"
        xname: qsTrId("DevicePortRtp")
    }
    FieldText {
        objectName: "streamId"
        xname: qsTrId("StreamId")
    }
    FieldText {
        objectName: "username"
        xname: qsTrId("Username")
    }
    FieldText {
        objectName: "password"
        xname: qsTrId("Password")
    }
    FieldInt {
        objectName: "keepAliveInterval"
        xname: qsTrId("KeepAliveInterval")
    }

}
