import QtQuick
import QtQuick.Controls
import Kiv 1.0
import Ostrel 1.0
import ".."

// A live camera's recorder settings, written as they are edited. While open the recorder is in
// its configuring state and ignores triggers; closing hands the settings back to it.
DialogBase {
    id: root
    objectName: "configRecorder"
    readonly property var gbl_commonManager: CApp.commonManager
    property var recorder: null
    property var config: null
    // The camera whose recorder this is; the settings are the same for every camera.
    property string cameraName: ""
    // How the record holds a field: a number's range and decimals, a file-name text's bytes. A
    // typed value outside is marked and not taken.
    function xinfo(property) { return config ? config.fieldInfo(property) : ({}) }
    xtitle: QT_TRID_NOOP("RecorderConfig")

    onXfill: {
        recorder = xtag ? xtag.recorder : null
        config = recorder ? recorder.config : null
        const input = xtag ? xtag.input : null
        cameraName = input ? input.device_id + " [" + input.device_ip + "]" : ""
        if (!config)
            return
        inStartTrigger.init(config.startTrigger)
        inStopTrigger.init(config.stopTrigger)
        inAddToRecent.init(config.addToRecent)
        inPreBufferEnable.init(config.preBufferEnable)
        inPreBuffer.init(config.preBuffer)
        inPostBufferEnable.init(config.postBufferEnable)
        inPostBuffer.init(config.postBuffer)
        inAutoDelayStopBuffer.init(config.autoDelayStopBuffer)
        inFnPrefixEnable.init(config.fnPrefixEnable)
        inFnPrefix.init(config.fnPrefix)
        inFnCountEnable.init(config.fnCountEnable)
        inFnCount.init(config.fnCount)
        inFnCountLen.init(config.fnCountLen)
        inFnCameraIdentity.init(config.fnCameraIdentity)
        inFnDateTime.init(config.fnDateTime)
        inFnSuffixEnable.init(config.fnSuffixEnable)
        inFnSuffix.init(config.fnSuffix)
        recorder.startConfig()
    }
    onXclosing: {
        if (recorder)
            recorder.stopConfig()
        recorder = null
        config = null
        cameraName = ""
    }

    // Every edit reaches the recorder's settings at once.
    function xset(field, value) {
        if (config)
            config[field] = value
    }

    XText {
        objectName: "recorderCamera"
        text: qsTrId("RecorderConfig_camera").arg(root.cameraName)
        font.bold: true
    }
    XText {
        objectName: "recorderShared"
        text: qsTrId("RecorderConfig_sharedNames")
    }
    Row {
        spacing: 4
        Column {
            spacing: 4
            XInputEnum {
                id: inStartTrigger
                objectName: "inStartTrigger"
                xname: qsTrId("RecorderConfig_startTrigger")
                xpanelNameWidth: 240; xpanelValueWidth: 200
                xoptions: root.gbl_commonManager.startTriggerList
                onXvalueChanged: root.xset("startTrigger", xvalue)
            }
            XInputEnum {
                id: inStopTrigger
                objectName: "inStopTrigger"
                xname: qsTrId("RecorderConfig_stopTrigger")
                xpanelNameWidth: 240; xpanelValueWidth: 200
                xoptions: root.gbl_commonManager.stopTriggerList
                onXvalueChanged: root.xset("stopTrigger", xvalue)
            }
            XInputBool {
                id: inAddToRecent
                objectName: "inAddToRecent"
                xname: qsTrId("RecorderConfig_addToRecent")
                xpanelNameWidth: 240; xpanelValueWidth: 200
                onXvalueChanged: root.xset("addToRecent", xvalue)
            }
            Item { width: 444; height: 32 }
            XInputBool {
                id: inPreBufferEnable
                objectName: "inPreBufferEnable"
                xname: qsTrId("RecorderConfig_preBufferEnable")
                xpanelNameWidth: 240; xpanelValueWidth: 200
                onXvalueChanged: root.xset("preBufferEnable", xvalue)
            }
            XInputFloat {
                id: inPreBuffer
                objectName: "inPreBuffer"
                xname: qsTrId("RecorderConfig_preBuffer")
                xpanelNameWidth: 240; xpanelValueWidth: 200
                xformat: root.xinfo("preBuffer").decimals ?? 0
                xrule_rangeType: 3
                xrule_rangeMin: root.xinfo("preBuffer").min ?? 0
                xrule_rangeMax: root.xinfo("preBuffer").max ?? 0
                onXvalueChanged: root.xset("preBuffer", Math.round(xvalue))
            }
            XInputBool {
                id: inPostBufferEnable
                objectName: "inPostBufferEnable"
                xname: qsTrId("RecorderConfig_postBufferEnable")
                xpanelNameWidth: 240; xpanelValueWidth: 200
                onXvalueChanged: root.xset("postBufferEnable", xvalue)
            }
            XInputFloat {
                id: inPostBuffer
                objectName: "inPostBuffer"
                xname: qsTrId("RecorderConfig_postBuffer")
                xpanelNameWidth: 240; xpanelValueWidth: 200
                xformat: root.xinfo("postBuffer").decimals ?? 0
                xrule_rangeType: 3
                xrule_rangeMin: root.xinfo("postBuffer").min ?? 0
                xrule_rangeMax: root.xinfo("postBuffer").max ?? 0
                onXvalueChanged: root.xset("postBuffer", Math.round(xvalue))
            }
            XInputFloat {
                id: inAutoDelayStopBuffer
                objectName: "inAutoDelayStopBuffer"
                xname: qsTrId("RecorderConfig_autoDelayStopBuffer")
                xpanelNameWidth: 240; xpanelValueWidth: 200
                xformat: root.xinfo("autoDelayStopBuffer").decimals ?? 0
                xrule_rangeType: 3
                xrule_rangeMin: root.xinfo("autoDelayStopBuffer").min ?? 0
                xrule_rangeMax: root.xinfo("autoDelayStopBuffer").max ?? 0
                onXvalueChanged: root.xset("autoDelayStopBuffer", Math.round(xvalue))
            }
        }
        XSeperator { width: 1; height: rightColumn.height }
        Column {
            id: rightColumn
            spacing: 4
            XInputBool {
                id: inFnPrefixEnable
                objectName: "inFnPrefixEnable"
                xname: qsTrId("RecorderConfig_fnPrefixEnable")
                xpanelNameWidth: 240; xpanelValueWidth: 200
                onXvalueChanged: root.xset("fnPrefixEnable", xvalue)
            }
            XInputString {
                id: inFnPrefix
                objectName: "inFnPrefix"
                xname: qsTrId("RecorderConfig_fnPrefix")
                xpanelNameWidth: 240; xpanelValueWidth: 200
                xrule_maxBytes: root.xinfo("fnPrefix").maxBytes ?? 0
                onXvalueChanged: if (utf8Length(xvalue) <= xrule_maxBytes) root.xset("fnPrefix", xvalue)
            }
            XInputBool {
                id: inFnCountEnable
                objectName: "inFnCountEnable"
                xname: qsTrId("RecorderConfig_fnCountEnable")
                xpanelNameWidth: 240; xpanelValueWidth: 200
                onXvalueChanged: root.xset("fnCountEnable", xvalue)
            }
            XInputFloat {
                id: inFnCount
                objectName: "inFnCount"
                xname: qsTrId("RecorderConfig_fnCount")
                xpanelNameWidth: 240; xpanelValueWidth: 200
                xformat: root.xinfo("fnCount").decimals ?? 0
                xrule_rangeType: 3
                xrule_rangeMin: root.xinfo("fnCount").min ?? 0
                xrule_rangeMax: root.xinfo("fnCount").max ?? 0
                onXvalueChanged: root.xset("fnCount", Math.round(xvalue))
            }
            XInputFloat {
                id: inFnCountLen
                objectName: "inFnCountLen"
                xname: qsTrId("RecorderConfig_fnCountLen")
                xpanelNameWidth: 240; xpanelValueWidth: 200
                xformat: root.xinfo("fnCountLen").decimals ?? 0
                xrule_rangeType: 3
                xrule_rangeMin: root.xinfo("fnCountLen").min ?? 0
                xrule_rangeMax: root.xinfo("fnCountLen").max ?? 0
                onXvalueChanged: root.xset("fnCountLen", Math.round(xvalue))
            }
            XInputBool {
                id: inFnCameraIdentity
                objectName: "inFnCameraIdentity"
                xname: qsTrId("RecorderConfig_fnCameraIdentity")
                xpanelNameWidth: 240; xpanelValueWidth: 200
                onXvalueChanged: root.xset("fnCameraIdentity", xvalue)
            }
            XInputBool {
                id: inFnDateTime
                objectName: "inFnDateTime"
                xname: qsTrId("RecorderConfig_fnDateTime")
                xpanelNameWidth: 240; xpanelValueWidth: 200
                onXvalueChanged: root.xset("fnDateTime", xvalue)
            }
            XInputBool {
                id: inFnSuffixEnable
                objectName: "inFnSuffixEnable"
                xname: qsTrId("RecorderConfig_fnSuffixEnable")
                xpanelNameWidth: 240; xpanelValueWidth: 200
                onXvalueChanged: root.xset("fnSuffixEnable", xvalue)
            }
            XInputString {
                id: inFnSuffix
                objectName: "inFnSuffix"
                xname: qsTrId("RecorderConfig_fnSuffix")
                xpanelNameWidth: 240; xpanelValueWidth: 200
                xrule_maxBytes: root.xinfo("fnSuffix").maxBytes ?? 0
                onXvalueChanged: if (utf8Length(xvalue) <= xrule_maxBytes) root.xset("fnSuffix", xvalue)
            }
        }
    }
}
