import QtQuick 2.15
import KExtension.Preferences 1.0
import "../../../fonts"

// The badge of a camera cell: "LIVE" or "PLAYBACK" in the play state's colour, after a recording
// mark while the camera records.
Rectangle {
    id: root

    property bool isLive: true
    property bool isRecording: false
    property int fontSize: 18
    property int margin: 6
    property int outsideDiameter: 14
    property int insideDiameter: 8

    readonly property var commonStyle: (Preferences.settings.style && Preferences.settings.style.common) || ({})
    readonly property var playStateStyle: commonStyle.playState || ({})

    height: 30
    width: content.width + 2 * margin
    color: (isLive ? playStateStyle.liveColor : playStateStyle.playbackColor) || "transparent"
    radius: commonStyle.radius || 0

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 5

        Rectangle {
            objectName: "recordingMark"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.isRecording
            width: root.outsideDiameter
            height: width
            radius: width / 2
            color: "#ffffff"

            Rectangle {
                anchors.centerIn: parent
                width: root.insideDiameter
                height: width
                radius: width / 2
                color: root.commonStyle.recordingColor || "transparent"
            }
        }

        Text {
            objectName: "playStateText"
            anchors.verticalCenter: parent.verticalCenter
            text: root.isLive ? qsTr("LIVE") : qsTr("PLAYBACK")
            color: "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: root.fontSize
        }
    }
}
