import QtQuick
import Kiv 1.0
import Ostrel 1.0

// The VNR detector registers of a calibration entry: five supply voltages (volts, within the
// converter's span, a typed one stored as its nearest count), four offsets, the integration time,
// origin and gain, each in its register's range (the register table's fieldInfo). Labels are words with the register names
// beside them.
Column {
    id: root
    spacing: 4
    property var xmodel: null
    // Room for the longest register in words with its name ("Substrate voltage (ad_subpv)"), and
    // for a voltage shown whole as its register holds it.
    property real xnameWidth: 270
    property real xvalueWidth: 110
    property var gbl_commonManager: CApp.commonManager

    readonly property var _voltages: ["ad_gpol", "ad_vr", "ad_vdda", "ad_vddo", "ad_subpv"]
    readonly property var _ints: ["ad_offset0", "ad_offset1", "ad_offset2", "ad_offset3", "tint"]
    // Each register in words, its name beside them for whoever sets the detector up.
    readonly property var _words: ({
        "ad_gpol": qsTrId("FpaReg_ad_gpol"), "ad_vr": qsTrId("FpaReg_ad_vr"), "ad_vdda": qsTrId("FpaReg_ad_vdda"),
        "ad_vddo": qsTrId("FpaReg_ad_vddo"), "ad_subpv": qsTrId("FpaReg_ad_subpv"),
        "ad_offset0": qsTrId("FpaReg_ad_offset0"), "ad_offset1": qsTrId("FpaReg_ad_offset1"),
        "ad_offset2": qsTrId("FpaReg_ad_offset2"), "ad_offset3": qsTrId("FpaReg_ad_offset3"),
        "tint": qsTrId("FpaReg_tint"), "origin": qsTrId("FpaReg_origin"), "gain": qsTrId("FpaReg_gain")
    })

    function model2view() {
        if (!xmodel)
            return
        for (let i = 0; i < _voltages.length; ++i)
            voltages.itemAt(i).init(xmodel[_voltages[i]])
        for (let i = 0; i < _ints.length; ++i)
            ints.itemAt(i).init(xmodel[_ints[i]])
        origin.init(xmodel.origin)
        gain.init(xmodel.gain)
    }

    function view2model() {
        if (!xmodel)
            return
        // The register holds whole counts: each field shows at once the voltage stored.
        for (let i = 0; i < _voltages.length; ++i) {
            xmodel[_voltages[i]] = voltages.itemAt(i).xvalue
            voltages.itemAt(i).init(xmodel[_voltages[i]])
        }
        for (let i = 0; i < _ints.length; ++i)
            xmodel[_ints[i]] = ints.itemAt(i).xvalue
        xmodel.origin = origin.xvalue
        xmodel.gain = gain.xvalue
    }

    Repeater {
        id: voltages
        model: root._voltages
        delegate: FieldFloat {
            required property string modelData
            objectName: modelData
            xname: root._words[modelData]
            // A count the camera holds beyond the converter's span is its own: shown as it came,
            // it blocks no write; only a typed voltage is held to the span.
            xkeepGiven: true
        }
    }
    Repeater {
        id: ints
        model: root._ints
        delegate: FieldInt {
            required property string modelData
            objectName: modelData
            xname: root._words[modelData]
        }
    }
    XInputFloatSlider {
        id: origin
        objectName: "origin"
        height: 32; xpanelNameWidth: root.xnameWidth; xpanelValueWidth: root.xvalueWidth
        xname: root._words["origin"]
        readonly property var xfield: root.xmodel ? root.xmodel.fieldInfo("origin") : ({})
        xmin: xfield.min ?? 0
        xmax: xfield.max ?? 0
    }
    FieldInt {
        id: gain
        objectName: "gain"
        xname: root._words["gain"]
    }
}
