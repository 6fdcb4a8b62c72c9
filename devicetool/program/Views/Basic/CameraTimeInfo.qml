import QtQuick
import Kiv 1.0
import Ostrel 1.0
import "Checks.js" as Checks

// The camera's time servers and time zone.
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

    FieldText {
        objectName: "ntpServer"
        xname: qsTrId("NtpServer")
    }
    FieldText {
        objectName: "ntpServer2"
        xname: qsTrId("NtpServer2")
    }
    FieldText {
        objectName: "timeZone"
        xname: qsTrId("TimeZone")
    }

}
