import QtQuick
import QtDataVisualization
import Kiv 1.0
import Ostrel 1.0

// The mesh chart: a picture's temperatures as a 3-D surface, drawn by the module's series on
// this view's surface item.
Rectangle {
    id: root
    property var module: null
    readonly property int cfg_leftWidth: 0
    readonly property int cfg_rightWidth: 0
    property alias surface: surface

    anchors.fill: parent
    anchors.margins: 2
    color: XTheme.fill_color_3

    Component.onCompleted: {
        console.log("create module " + module.viewName)
        module.graphs_init(surface)
    }

    Surface3D {
        id: surface
        objectName: "surface"
        anchors.fill: parent
        shadowQuality: AbstractGraph3D.ShadowQualityNone
        // Seen from a corner, both floor axes and their labels face the reader.
        scene.activeCamera.cameraPreset: Camera3D.CameraPresetIsometricRight
        scene.activeCamera.zoomLevel: 70
        theme: Theme3D {
            type: Theme3D.ThemeEbony
            backgroundEnabled: false
            gridEnabled: true
            // Labels are drawn at a size relative to the graph's: this one reads at the view's size.
            font.pointSize: 72
            labelBorderEnabled: false
        }
        // The module puts the labels on round values, about this many steps across an axis; the
        // floor axes' labels turn towards the camera.
        axisX: ValueAxis3D {
            title: qsTrId("Column") + " (" + qsTrId("Unit_Pixel") + ")"; titleVisible: true; labelFormat: "%d"
            segmentCount: 4; subSegmentCount: 1; labelAutoRotation: 90
        }
        axisY: ValueAxis3D {
            title: qsTrId("Temp") + " (" + qsTrId("Unit_Celsius") + ")"; titleVisible: true; labelFormat: "%3.1f"
            segmentCount: 4; subSegmentCount: 1; labelAutoRotation: 90
        }
        axisZ: ValueAxis3D {
            title: qsTrId("Row") + " (" + qsTrId("Unit_Pixel") + ")"; titleVisible: true; labelFormat: "%d"
            segmentCount: 4; subSegmentCount: 1; labelAutoRotation: 90
        }
    }
}
