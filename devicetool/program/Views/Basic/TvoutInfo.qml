import QtQuick
import Kiv 1.0
import Ostrel 1.0
import "Checks.js" as Checks

// Video output: the analogue output, the picture's palette and stretch, the manual and
// colour-temperature ranges and the H.264 encoder.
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

    XHead { width: root.xnameWidth + root.xvalueWidth; height: 30; xtext: qsTrId("Tvout") }
    FieldBool {
        objectName: "enableTvout"
        xname: qsTrId("Enable")
    }
    FieldEnum {
        objectName: "zoom"
        xname: qsTrId("Zoom")
    }
    FieldInt {
        objectName: "xuiDisplayFlags"
        xname: qsTrId("DisplayFlags")
    }
    XHead { width: root.xnameWidth + root.xvalueWidth; height: 30; xtext: qsTrId("IRImage") }
    FieldEnum {
        objectName: "paletteType"
        xname: qsTrId("IRImage_PaletteType")
    }
    FieldEnum {
        objectName: "strechType"
        xname: qsTrId("IRImage_StrechType")
    }
    FieldFloat {
        objectName: "gain"
        xname: qsTrId("IRImage_Gain")
    }
    FieldSlider {
        objectName: "temp2gray"
        xname: qsTrId("IRImage_Temp2Gray")
    }
    FieldInt {
        objectName: "ddeLevel"
        xname: qsTrId("IRImage_DDELevel")
    }
    XHead { width: root.xnameWidth + root.xvalueWidth; height: 30; xtext: qsTrId("IRImage_MT") }
    FieldBool {
        objectName: "man_enable"
        xname: qsTrId("IRImage_MTEnable")
    }
    FieldFloat {
        objectName: "man_temp0"
        xname: qsTrId("IRImage_MTTemp0")
    }
    FieldFloat {
        objectName: "man_temp1"
        xname: qsTrId("IRImage_MTTemp1")
    }
    XHead { width: root.xnameWidth + root.xvalueWidth; height: 30; xtext: qsTrId("IRImage_CT") }
    FieldEnum {
        objectName: "ct_type"
        xname: qsTrId("IRImage_CTType")
    }
    FieldFloat {
        objectName: "ct_temp0"
        xname: qsTrId("IRImage_CTTemp0")
    }
    FieldFloat {
        objectName: "ct_temp1"
        xname: qsTrId("IRImage_CTTemp1")
    }
    FieldColor {
        objectName: "ct_color0"
        xname: qsTrId("IRImage_CTColor0")
    }
    FieldColor {
        objectName: "ct_color1"
        xname: qsTrId("IRImage_CTColor1")
    }
    XHead { width: root.xnameWidth + root.xvalueWidth; height: 30; xtext: qsTrId("H264") }
    FieldInt {
        objectName: "h264_bitrate"
        xname: qsTrId("H264_Bitrate") + "(bps)"
    }
    FieldInt {
        objectName: "h264_gopSize"
        xname: qsTrId("H264_GopSize")
    }

}
