import QtQuick 2.15
import KExtension.Preferences 1.0
import ".."
import "../../../fonts"

// What the camera just reported about pan, tracking and patrol, in the middle of the cell: "Pan"
// or "Tracking" as text, or the patrol and stop pictures; shown for a second, then faded out in
// half a second. Texts and pictures grow with the cell (fill the cell with it).
WidgetTextScale {
    id: root

    // "StartPan", "StartTrack", "StartPatrol", "StopPan", "StopTrack", "StopPatrol"; "" at rest.
    property string status: ""
    readonly property bool showing: sequence.running

    readonly property int textScale: Math.min(textScaleForWidthBound, textScaleForHeightBound)
    readonly property bool big: textScale === ViewCellTextScale.max
    readonly property int textSize: ViewCellTextScale.pick(textScale, [22, 24, 28, 32, 36, 40, 80])
    readonly property string text: status === "StartPan" ? qsTr("Pan") : status === "StartTrack" ? qsTr("Tracking") : ""
    readonly property string picture: {
        switch (status) {
        case "StartPatrol":
            return big ? "../../../img/icon_cell_ptz_patrol_play_joystick_big.svg" : "../../../img/icon_cell_ptz_patrol_play.svg"
        case "StopPan":
        case "StopTrack":
            return big ? "../../../img/icon_cell_ptz_stop_joystick_big.svg" : "../../../img/icon_cell_ptz_stop_feedback.svg"
        case "StopPatrol":
            return big ? "../../../img/icon_cell_ptz_patrol_pause_joystick_big.svg" : "../../../img/icon_cell_ptz_patrol_pause.svg"
        }
        return ""
    }

    function show(name) {
        sequence.stop()
        status = name
        sequence.start()
    }

    Item {
        id: content
        objectName: "ptzStatusIcon"
        anchors.centerIn: parent
        visible: sequence.running
        width: root.text !== "" ? label.implicitWidth + 20 : (root.big ? 180 : 90)
        height: root.text !== "" ? label.implicitHeight + 20 : (root.big ? 180 : 90)

        Rectangle {
            id: back
            objectName: "ptzStatusBackground"
            anchors.fill: parent
            color: "#000000"
            radius: (Preferences.settings.style && Preferences.settings.style.common
                     && Preferences.settings.style.common.roundCornerButton
                     && Preferences.settings.style.common.roundCornerButton.radius) || 10
            opacity: 0.3
        }
        Text {
            id: label
            objectName: "ptzStatusText"
            anchors.centerIn: parent
            visible: text !== ""
            text: root.text
            color: "#ffffff"
            textFormat: Text.PlainText
            font.family: RobotoLight.name
            font.pixelSize: root.textSize
        }
        Image {
            id: image
            objectName: "ptzStatusPicture"
            anchors.fill: parent
            visible: root.picture !== ""
            source: root.picture
            fillMode: Image.PreserveAspectFit
            sourceSize: Qt.size(width, height)
        }
    }

    SequentialAnimation {
        id: sequence
        ScriptAction {
            script: {
                back.opacity = 0.3
                label.opacity = 1
                image.opacity = 1
            }
        }
        PauseAnimation { duration: 1000 }
        ParallelAnimation {
            NumberAnimation { target: back; property: "opacity"; to: 0; duration: 500; easing.type: Easing.InOutQuad }
            NumberAnimation { target: label; property: "opacity"; to: 0; duration: 500; easing.type: Easing.InOutQuad }
            NumberAnimation { target: image; property: "opacity"; to: 0; duration: 500; easing.type: Easing.InOutQuad }
        }
        ScriptAction { script: root.status = "" }
    }
}
