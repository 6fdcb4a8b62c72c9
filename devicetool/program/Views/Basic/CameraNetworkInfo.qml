import QtQuick
import Kiv 1.0
import Ostrel 1.0
import "Checks.js" as Checks

// The camera's network record: address, mask, gateway, MAC, name servers and MTU.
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
        objectName: "useStaticIp"
        xname: qsTrId("UseStaticIp")
    }
    FieldText {
        onXvalueChanged: xrule_isInputValid = Checks.isIpv4(xvalue)
        objectName: "staticIp"
        xname: qsTrId("StaticIp")
    }
    FieldText {
        onXvalueChanged: xrule_isInputValid = Checks.isIpv4(xvalue)
        objectName: "subnetMask"
        xname: qsTrId("SubnetMask")
    }
    FieldText {
        onXvalueChanged: xrule_isInputValid = Checks.isIpv4(xvalue)
        objectName: "gateway"
        xname: qsTrId("Gateway")
    }
    FieldText {
        onXvalueChanged: xrule_isInputValid = Checks.isMac(xvalue)
        objectName: "macAddr"
        xname: qsTrId("MacAddr")
    }
    FieldText {
        onXvalueChanged: xrule_isInputValid = Checks.isIpv4(xvalue)
        objectName: "dns"
        xname: qsTrId("Dns")
    }
    FieldText {
        onXvalueChanged: xrule_isInputValid = Checks.isIpv4(xvalue)
        objectName: "dns2"
        xname: qsTrId("Dns2")
    }
    FieldInt {
        objectName: "mtu"
        xname: qsTrId("Mtu")
    }

}
