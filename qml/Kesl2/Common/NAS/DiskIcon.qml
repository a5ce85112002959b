import QtQuick 2.15
import "VolumeRules.js" as Rules

// A volume's disk with a fill gauge beside it (its height the used share of 28 pixels, blue below
// 80 % used, orange from it) and the marks of network and recovery volumes.
Item {
    id: root

    property var sizeKB: 0
    property var availableKB: 0
    property bool isNAS: false
    property bool isRecover: false
    readonly property real gaugeHeight: Rules.gaugeHeight(sizeKB, availableKB, 28)
    readonly property color gaugeColor: Rules.gaugeColor(sizeKB, availableKB)

    width: 52
    height: 40

    Image {
        id: disk
        objectName: "diskImage"
        width: 40
        height: 40
        sourceSize: Qt.size(40, 40)
        source: "../../img/storage/icon_disk.svg"
    }
    Rectangle {
        objectName: "diskGaugeTrack"
        x: 44
        y: 6
        width: 6
        height: 28
        color: "#44494e"
        Rectangle {
            objectName: "diskGauge"
            width: parent.width
            height: root.gaugeHeight
            anchors.bottom: parent.bottom
            color: root.gaugeColor
        }
    }
    Image {
        objectName: "diskNASMark"
        x: 0
        y: 26
        width: 14
        height: 14
        sourceSize: Qt.size(14, 14)
        source: "../../img/storage/icon_nas_mark.svg"
        visible: root.isNAS
    }
    Image {
        objectName: "diskRecoverMark"
        x: 26
        y: 26
        width: 14
        height: 14
        sourceSize: Qt.size(14, 14)
        source: "../../img/storage/icon_recover_mark.svg"
        visible: root.isRecover
    }
}
