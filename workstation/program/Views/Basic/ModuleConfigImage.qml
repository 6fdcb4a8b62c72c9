pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kiv 1.0
import Ostrel 1.0

// The image settings of an image module; each change is written and applied at once.
ModuleConfigBase {
    id: root
    objectName: "ModuleConfigImage"
    // Filling the inputs on opening writes nothing.
    property bool _filling: false

    function xopen(module, btn, x, y) {
        xopen_pre(module, btn, x, y)
        const cfg = module.imageConfig
        _filling = true
        inStrech.init(cfg.strechType)
        inGain.init(cfg.gain)
        inTemp2Gray.init(cfg.temp2gray)
        inDde.init(cfg.ddeLevel)
        inDenoise.init(cfg.denoise)
        inSmallTarget.init(cfg.smalltarget_bg)
        _filling = false
        open()
    }

    function write(field, value) {
        const module = cfg_module
        if (_filling || !module || module.imageConfig[field] === value)
            return
        module.imageConfig[field] = value
        module.applyImageConfig()
    }

    // The slider of the bounded setting `field`: range, step and decimals are the image
    // settings' own (their fieldInfo).
    component Slider: XInputFloatSlider {
        property string field
        readonly property var xfield: root.cfg_module ? root.cfg_module.imageConfig.fieldInfo(field) : ({})
        xpanelNameWidth: 170
        xpanelValueWidth: 230
        xmin: xfield.min !== undefined ? xfield.min : 0
        xmax: xfield.max !== undefined ? xfield.max : 0
        xstep: xfield.step !== undefined ? xfield.step : 1
        xformat: xfield.decimals !== undefined ? xfield.decimals : 0
        onXvalueChanged: root.write(field, xvalue)
    }

    contentItem: Column {
        spacing: 4
        XText { text: qsTrId("IRImage"); font.pointSize: XTheme.font_size_medium }
        XSeperator { width: 400; height: 2 }
        XInputEnum {
            id: inStrech
            objectName: "inStrech"
            xname: qsTrId("IRImage_StrechType")
            xpanelNameWidth: 170; xpanelValueWidth: 230
            xoptions: CApp.commonManager.strechList
            onXvalueChanged: root.write("strechType", xvalue)
        }
        Slider { id: inGain; objectName: "inGain"; field: "gain"; xname: qsTrId("IRImage_Gain") }
        Slider { id: inTemp2Gray; objectName: "inTemp2Gray"; field: "temp2gray"; xname: qsTrId("IRImage_Temp2Gray") }
        Slider { id: inDde; objectName: "inDde"; field: "ddeLevel"; xname: qsTrId("IRImage_DDELevel") }
        Slider { id: inDenoise; objectName: "inDenoise"; field: "denoise"; xname: qsTrId("IRImage_Denoise") }
        Slider { id: inSmallTarget; objectName: "inSmallTarget"; field: "smalltarget_bg"; xname: qsTrId("IRImage_SmallTarget_BG") }
    }
}
