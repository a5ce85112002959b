import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellFisheyeWidget"

// A camera tile of the stream fixture with the fisheye cover over its picture.
Item {
    property alias tile: tile
    property alias cover: cover
    width: 400
    height: 300

    KvViewCell {
        id: tile
        width: 400; height: 300
        ip: "10.0.0.100"; username: "admin"; password: "Adm1n-pass"
    }

    ViewCellFisheyeCover {
        id: cover
        anchors.fill: parent
        srcItem: tile.videoOutput
        resolution: tile.resolution
        fisheyeInfo: tile.fisheyeInfo
    }
}
