import QtQuick 2.15

// What the map browser shows while there are no maps: where they come from.
Item {
    id: root
    objectName: "emapEmptyTip"
    property string text: qsTr("Import maps on Settings > E-Map > Import & Setup")

    Column {
        anchors.centerIn: parent
        spacing: 16
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            source: "../../../img/illustration_settings_emap_empty.svg"
        }
        Text {
            objectName: "emapEmptyTipText"
            anchors.horizontalCenter: parent.horizontalCenter
            color: "#8a8f94"
            font.pixelSize: 16
            text: root.text
        }
    }
}
