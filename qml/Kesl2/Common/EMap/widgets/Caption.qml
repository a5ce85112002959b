import QtQuick 2.15
import ".."
import "../../../fonts"

// The name over a map item, readable on any picture, centred over it; the item makes it once it
// has a name. The text sits 4 pixels in from each side, 1 from the top and bottom.
//
// Its size stays the same at every zoom while the items' anchors close in as the map zooms out:
// the canvas gives each caption the `room` its neighbours on the same row leave it (see
// WidgetMapBase.fitCaptions). A name longer than its room ends in an ellipsis; a room too narrow
// for a letter hides the caption.
Rectangle {
    property alias text: label.text
    // the width the whole name takes
    readonly property real fullWidth: Math.ceil(label.implicitWidth) + 8
    property real room: Infinity
    readonly property real minimumRoom: 8 + 12
    x: parent ? (parent.width - width) / 2 : 0
    width: Math.min(fullWidth, room)
    height: label.implicitHeight + 2
    radius: 2
    color: EMapStyle.captionBackground
    visible: label.text !== "" && room >= minimumRoom
    Text {
        id: label
        objectName: "caption"
        x: 4
        y: 1
        width: parent.width - 8
        elide: Text.ElideRight
        color: EMapStyle.captionColor
        font.family: RobotoRegular.name
        font.pixelSize: 11
    }
}
