import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellMultisensorWidget"

// A camera tile of the stream fixture with the multi-sensor cover over its picture.
Item {
    property alias tile: tile
    property alias cover: cover
    width: 600
    height: 300

    KvViewCell {
        id: tile
        anchors.fill: parent
        ip: "10.0.0.100"; username: "admin"; password: "Adm1n-pass"
    }

    ViewCellMultisensorCover {
        id: cover
        anchors.fill: parent
        srcItem: tile.videoOutput
        resolution: tile.resolution
        multisensorInfo: tile.multisensorInfo
        deviceAngleInfo: tile.deviceAngleInfo
    }
}
