import QtQuick 2.15
import "."

// A fading line hinting at more content below (or above, for the top line): hidden at the end (or
// the top) of the flickable and when the content is exactly as high as its container.
Image {
    id: line

    property Flickable flickableArea: null
    property Item container: null
    property int position: MoreContentLinePosition.bottom
    readonly property bool shown: {
        if (!flickableArea || !container || container.height === flickableArea.contentHeight)
            return false
        return position === MoreContentLinePosition.top ? !flickableArea.atYBeginning : !flickableArea.atYEnd
    }

    source: "../../img/line_extraContent.png"
    rotation: position === MoreContentLinePosition.top ? 180 : 0
    width: container ? container.width : 0
    height: 8
    fillMode: Image.Stretch
    opacity: shown ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 150 } }
}
