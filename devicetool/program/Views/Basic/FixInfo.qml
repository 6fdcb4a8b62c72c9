import QtQuick
import Kiv 1.0
import Ostrel 1.0
import "Checks.js" as Checks
import ".."

// The radiometric correction record, and two calculators that work out a window's transmittance
// and what a reading shows at another emissivity; their values live in the panel only.
Column {
    id: root
    spacing: 2
    property var xmodel: null
    property real xnameWidth: 150
    property real xvalueWidth: 200
    property var gbl_commonManager: CApp.commonManager
    property var gbl_deviceConfiger: CApp.deviceManager.deviceConfiger
    // Each calculator input takes the range and decimals its calculation works in from the
    // configurer's description of it (fieldInfo of the input's name).
    property real m_transResult: 0
    property real m_emiResult: 200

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

    // A calculator works only on inputs none of which is marked; the result keeps its last value,
    // and the user is told that it was not worked out again.
    function _valid(inputs) {
        if (inputs.every(i => i.xrule_isInputValid))
            return true
        App.notifyError(2, qsTrId("CalcRefused"))
        return false
    }

    XHead { width: root.xnameWidth + root.xvalueWidth; height: 30; xtext: qsTrId("AtmFix") }
    FieldBool {
        objectName: "enableAtmFix"
        xname: qsTrId("Enable")
    }
    FieldFloat {
        objectName: "atmosphericTemperature"
        xname: qsTrId("AtmosphericTemperature") + "(°C)"
    }
    FieldFloat {
        objectName: "relativeHumidity"
        xname: qsTrId("RelativeHumidity") + "(%)"
    }
    FieldFloat {
        objectName: "visibility"
        xname: qsTrId("Visibility") + "(km)"
    }
    FieldFloat {
        objectName: "rainfallIntensity"
        xname: qsTrId("RainfallIntensity") + "(mm/h)"
    }
    FieldFloat {
        objectName: "snowfallIntensity"
        xname: qsTrId("SnowfallIntensity") + "(mm/h)"
    }
    FieldFloat {
        objectName: "targetDistance"
        xname: qsTrId("TargetDistance") + "(m)"
    }
    XHead { width: root.xnameWidth + root.xvalueWidth; height: 30; xtext: qsTrId("GlobalFix") }
    FieldFloat {
        objectName: "globalEmissivity"
        xname: qsTrId("GlobalEmissivity")
    }
    FieldFloat {
        objectName: "infraredWindowTrans"
        xname: qsTrId("InfraredWindowTrans")
    }
    FieldFloat {
        objectName: "infraredWindowTempOffset"
        xname: qsTrId("InfraredWindowTempOffset") + "(°C)"
    }
    FieldFloat {
        objectName: "tempOffset"
        xname: qsTrId("TempOffset") + "(°C)"
    }

    // Window transmittance from two blackbody readings through the window.
    Row {
        spacing: 4
        height: 80
        XText {
            width: root.xnameWidth + root.xvalueWidth - 148
            height: 80
            wrapMode: Text.Wrap
            color: XTheme.color_danger
            text: qsTrId("CalcTrans_note")
        }
        XButtonText {
            objectName: "btnCalcTrans"
            width: 60; height: 30
            text: qsTrId("Calc")
            onClicked: {
                if (!root._valid([calcTrans_envTemp, calcTrans_bbTemp1, calcTrans_bbTemp2]))
                    return
                if (calcTrans_bbTemp1.xvalue < calcTrans_bbTemp2.xvalue) {
                    App.notifyError(2, qsTrId("CalcTransOrder"))
                    return
                }
                root.m_transResult = root.gbl_deviceConfiger.calcTrans(calcTrans_envTemp.xvalue,
                                                                       calcTrans_bbTemp2.xvalue, calcTrans_bbTemp1.xvalue)
            }
        }
        XTextBox { objectName: "calcTransResult"; width: 80; height: 30; readOnly: true; text: root.m_transResult.toFixed(3) }
    }
    XInputFloat {
        id: calcTrans_envTemp
        objectName: "calcTrans_envTemp"
        readonly property var xinfo: root.gbl_deviceConfiger.fieldInfo(objectName)
        xrule_rangeType: 3; xrule_rangeMin: xinfo.min; xrule_rangeMax: xinfo.max; xrule_minOpen: xinfo.minOpen === true
        // The calculators' inputs stay in the panel: they never block a write.
        property bool xlocal: true
        height: 32; xpanelNameWidth: root.xnameWidth; xpanelValueWidth: root.xvalueWidth
        xname: qsTrId("CalcTrans_envTemp") + "(°C)"; xformat: xinfo.decimals; xvalue: 25
    }
    XInputFloat {
        id: calcTrans_bbTemp1
        objectName: "calcTrans_bbTemp1"
        readonly property var xinfo: root.gbl_deviceConfiger.fieldInfo(objectName)
        xrule_rangeType: 3; xrule_rangeMin: xinfo.min; xrule_rangeMax: xinfo.max; xrule_minOpen: xinfo.minOpen === true
        // The calculators' inputs stay in the panel: they never block a write.
        property bool xlocal: true
        height: 32; xpanelNameWidth: root.xnameWidth; xpanelValueWidth: root.xvalueWidth
        xname: qsTrId("CalcTrans_bbTemp1") + "(°C)"; xformat: xinfo.decimals; xvalue: 200
    }
    XInputFloat {
        id: calcTrans_bbTemp2
        objectName: "calcTrans_bbTemp2"
        readonly property var xinfo: root.gbl_deviceConfiger.fieldInfo(objectName)
        xrule_rangeType: 3; xrule_rangeMin: xinfo.min; xrule_rangeMax: xinfo.max; xrule_minOpen: xinfo.minOpen === true
        // The calculators' inputs stay in the panel: they never block a write.
        property bool xlocal: true
        height: 32; xpanelNameWidth: root.xnameWidth; xpanelValueWidth: root.xvalueWidth
        xname: qsTrId("CalcTrans_bbTemp2") + "(°C)"; xformat: xinfo.decimals; xvalue: 184
    }
    // What a reading at one emissivity shows at another.
    Row {
        spacing: 4
        height: 80
        XText {
            width: root.xnameWidth + root.xvalueWidth - 148
            height: 80
            wrapMode: Text.Wrap
            color: XTheme.color_danger
            text: qsTrId("CalcEmi_note")
        }
        XButtonText {
            objectName: "btnCalcEmi"
            width: 60; height: 30
            text: qsTrId("Calc")
            onClicked: {
                if (root._valid([calcEmi_envTemp, calcEmi_bbTemp1, calcEmi_emi1, calcEmi_emi2]))
                    root.m_emiResult = root.gbl_deviceConfiger.calcEmiTemp(calcEmi_envTemp.xvalue, calcEmi_bbTemp1.xvalue,
                                                                           calcEmi_emi1.xvalue, calcEmi_emi2.xvalue)
            }
        }
        XTextBox { objectName: "calcEmiResult"; width: 80; height: 30; readOnly: true; text: root.m_emiResult.toFixed(1) }
    }
    XInputFloat {
        id: calcEmi_envTemp
        objectName: "calcEmi_envTemp"
        readonly property var xinfo: root.gbl_deviceConfiger.fieldInfo(objectName)
        xrule_rangeType: 3; xrule_rangeMin: xinfo.min; xrule_rangeMax: xinfo.max; xrule_minOpen: xinfo.minOpen === true
        // The calculators' inputs stay in the panel: they never block a write.
        property bool xlocal: true
        height: 32; xpanelNameWidth: root.xnameWidth; xpanelValueWidth: root.xvalueWidth
        xname: qsTrId("CalcEmi_envTemp") + "(°C)"; xformat: xinfo.decimals; xvalue: 25
    }
    XInputFloat {
        id: calcEmi_bbTemp1
        objectName: "calcEmi_bbTemp1"
        readonly property var xinfo: root.gbl_deviceConfiger.fieldInfo(objectName)
        xrule_rangeType: 3; xrule_rangeMin: xinfo.min; xrule_rangeMax: xinfo.max; xrule_minOpen: xinfo.minOpen === true
        // The calculators' inputs stay in the panel: they never block a write.
        property bool xlocal: true
        height: 32; xpanelNameWidth: root.xnameWidth; xpanelValueWidth: root.xvalueWidth
        xname: qsTrId("CalcEmi_bbTemp1") + "(°C)"; xformat: xinfo.decimals; xvalue: 200
    }
    XInputFloat {
        id: calcEmi_emi1
        objectName: "calcEmi_emi1"
        readonly property var xinfo: root.gbl_deviceConfiger.fieldInfo(objectName)
        xrule_rangeType: 3; xrule_rangeMin: xinfo.min; xrule_rangeMax: xinfo.max; xrule_minOpen: xinfo.minOpen === true
        // The calculators' inputs stay in the panel: they never block a write.
        property bool xlocal: true
        height: 32; xpanelNameWidth: root.xnameWidth; xpanelValueWidth: root.xvalueWidth
        xname: qsTrId("CalcEmi_emi1"); xformat: xinfo.decimals; xvalue: 0.97
    }
    XInputFloat {
        id: calcEmi_emi2
        objectName: "calcEmi_emi2"
        readonly property var xinfo: root.gbl_deviceConfiger.fieldInfo(objectName)
        xrule_rangeType: 3; xrule_rangeMin: xinfo.min; xrule_rangeMax: xinfo.max; xrule_minOpen: xinfo.minOpen === true
        // The calculators' inputs stay in the panel: they never block a write.
        property bool xlocal: true
        height: 32; xpanelNameWidth: root.xnameWidth; xpanelValueWidth: root.xvalueWidth
        xname: qsTrId("CalcEmi_emi2"); xformat: xinfo.decimals; xvalue: 0.97
    }

}
