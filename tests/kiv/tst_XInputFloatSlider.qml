import QtQuick
import QtTest
import Kiv 1.0

TestCase {
    id: testCase
    name: "XInputFloatSlider"
    width: 400
    height: 100
    visible: true
    when: windowShown

    Component {
        id: sliderComponent
        XInputFloatSlider { x: 10; y: 10; xname: "Gain"; xpanelValueWidth: 260; xformat: 1 }
    }

    // A form shows a value before the record that bounds it is read: the handle then stands where
    // the value lies within the bounds that arrive, not where the empty range put it.
    function test_valueShownBeforeItsBounds() {
        const input = createTemporaryObject(sliderComponent, testCase, { xmin: 0, xmax: 0 })
        input.init(2.0)
        input.xmin = 0.1
        input.xmax = 10
        input.xstep = 0.1
        const slider = findChild(input, "xslider")
        const handle = slider.handle
        fuzzyCompare(slider.value, 2.0, 1e-9)
        fuzzyCompare(handle.x, slider.leftPadding + (2.0 - 0.1) / (10 - 0.1) * (slider.availableWidth - handle.width), 0.5)
        compare(findChild(input, "xvalueText").text, "2.0")
    }
}
