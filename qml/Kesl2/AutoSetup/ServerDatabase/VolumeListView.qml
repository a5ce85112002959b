import QtQuick 2.15
import "../../fonts"

// One button per server volume, each naming the database folder it would hold (the volume's root,
// which ends in a separator, and "Database"); the chosen one carries a tick.
Item {
    id: root

    property var volumeModel: null
    property string serverDatabasePath: ""
    readonly property int count: repeater.count

    signal chosen(string path)

    Flow {
        objectName: "volumeFlow"
        width: parent.width
        spacing: 12
        Repeater {
            id: repeater
            model: root.volumeModel
            Rectangle {
                id: button
                objectName: "databaseVolume" + index
                readonly property string path: String(rootPathRole) + "Database"
                readonly property bool chosen: root.serverDatabasePath === path
                width: 220
                height: 64
                radius: 2
                color: area.containsMouse ? "#41474c" : "#33393d"
                border.width: chosen ? 2 : 0
                border.color: "#3498db"
                Image {
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40
                    height: 40
                    sourceSize: Qt.size(40, 40)
                    source: "../../img/storage/icon_disk.svg"
                }
                Text {
                    objectName: "databaseVolumePath"
                    x: 64
                    width: parent.width - x - 30
                    anchors.verticalCenter: parent.verticalCenter
                    text: button.path
                    elide: Text.ElideMiddle
                    color: "white"
                    font.family: RobotoRegular.name
                    font.pixelSize: 14
                }
                Image {
                    objectName: "databaseVolumeTick"
                    anchors.right: parent.right
                    anchors.rightMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18
                    height: 18
                    sourceSize: Qt.size(18, 18)
                    visible: button.chosen
                    source: "../../img/storage/icon_selected.svg"
                }
                MouseArea {
                    id: area
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: {
                        root.serverDatabasePath = button.path
                        root.chosen(button.path)
                    }
                }
            }
        }
    }
    Column {
        objectName: "noVolume"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: repeater.count === 0
        spacing: 8
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 160
            height: 120
            sourceSize: Qt.size(160, 120)
            source: "../../img/autosetup/illustration_no_volume.svg"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("No volume available")
            color: "#a1a1a1"
            font.family: RobotoRegular.name
            font.pixelSize: 14
        }
    }
}
