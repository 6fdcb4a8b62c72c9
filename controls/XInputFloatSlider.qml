import QtQuick

// Labelled slider with its value as text; every move by the user is written to `xvalue`. The text
// shows `xvalue` itself: a value beyond the slider's range (a camera's own) shows as its number
// while the slider stands at its end, and goes back unchanged unless the user moves it.
XInputBase {
    id: root
    property real xvalue: 0
    property alias xmin: slider.from
    property alias xmax: slider.to
    property alias xstep: slider.stepSize
    property int xformat: 0
    property int xtextWidth: 50

    function init(v) {
        if (v === xvalue)
            return
        xvalue = v
        model2view()
    }

    function model2view() {
        slider.value = xvalue
    }

    onXvalueChanged: model2view()
    // The slider keeps only what lies within its bounds: bounds that arrive after the value (a
    // record's limits read after the form was filled) would leave the handle at the old end.
    onXminChanged: model2view()
    onXmaxChanged: model2view()

    Item {
        parent: root.xpanelValueLoader
        anchors.fill: parent

        XSlider {
            id: slider
            objectName: "xslider"
            width: parent.width - root.xtextWidth
            height: parent.height
            stepSize: 1
            onMoved: root.xvalue = value
        }
        XText {
            objectName: "xvalueText"
            x: parent.width - root.xtextWidth
            width: root.xtextWidth
            height: parent.height
            color: "#ffffff"
            text: root.xvalue.toFixed(root.xformat)
        }
    }

    Component.onCompleted: model2view()
}
