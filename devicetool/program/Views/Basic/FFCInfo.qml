import QtQuick
import Kiv 1.0
import Ostrel 1.0
import "Checks.js" as Checks

// Flat-field correction: the shutter's frame counts (shown, written back as read so a write
// never changes them), the intervals and the autofocus rebound.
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

    // The camera's counts: shown, never typed into.
    XHead { width: root.xnameWidth + root.xvalueWidth; height: 30; xtext: qsTrId("ReadOnly") }
    FieldInt {
        objectName: "frames_skipped_after_open"
        xname: qsTrId("FramesSkippedAfterOpen")
    }
    FieldInt {
        objectName: "frames_skipped_after_close"
        xname: qsTrId("FramesSkippedAfterClose")
    }
    FieldInt {
        objectName: "frames_accumlated_when_closed"
        xname: qsTrId("FramesAccumlatedWhenClosed")
    }
    XHead { width: root.xnameWidth + root.xvalueWidth; height: 30; xtext: qsTrId("ReadWrite") }
    FieldInt {
        objectName: "time_interval"
        xname: qsTrId("TimeInterval")
    }
    FieldInt {
        objectName: "temp_interval"
        xname: qsTrId("TempInterval") + "(mK)"
    }
    FieldBool {
        objectName: "nst_enable"
        xname: qsTrId("NSTEnable")
    }
    FieldInt {
        objectName: "af_rebound"
        xname: qsTrId("AFRebound")
    }
    FieldInt {
        objectName: "fpa_shutter"
        xname: qsTrId("FPAShutter")
        visible: false
    }
    FieldInt {
        objectName: "time_interval_sec"
        xname: qsTrId("TimeIntervalSec")
    }

}
