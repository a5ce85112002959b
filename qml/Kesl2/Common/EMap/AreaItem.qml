import QtQuick 2.15
import "."

// An area cell of the browser: a folder over the area's name.
MapCellFrame {
    id: item

    objectName: "areaItem"

    Image {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.max(16, Math.min(96, item.contentHeight - 8))
        height: width
        y: 6 + (item.contentHeight - height) / 2
        source: "../../img/icon_emap_area_large.svg"
    }
}
