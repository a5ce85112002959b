import QtQuick 2.15
import "../ThumbnailSearch.js" as Search

// What a cell shows when there is no picture for its time.
Rectangle {
    id: root
    color: "#24272a"

    Image {
        objectName: "noRecordIcon"
        readonly property real side: Search.placeholderIconSide(root.width, root.height)
        anchors.centerIn: parent
        width: side
        height: side
        sourceSize: Qt.size(Math.max(1, side), Math.max(1, side))
        // loaded only when shown: most cells of a search have a picture
        source: root.visible ? "../../img/icon_cell_norecording_big.svg" : ""
    }
}
