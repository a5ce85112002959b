import QtQuick 2.15
import "../../../js/Common.js" as Common

// Stands in for an event search flavour that is not built yet: the tab's view model, a tile that
// would play the chosen event (its uid only) and the signal a flavour sends when it plays one.
Item {
    id: flavour

    property var eventViewModel: null
    property string title: ""
    readonly property var viewCell: QtObject {
        readonly property string uid: Common.guid()
    }

    signal playbackVideo(var nodeId, real timestamp)

    Text {
        anchors.centerIn: parent
        color: "#8a8f94"
        font.pixelSize: 16
        text: flavour.title
    }
}
