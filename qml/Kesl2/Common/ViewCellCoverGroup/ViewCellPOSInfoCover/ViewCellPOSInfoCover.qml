import QtQuick 2.15
import "."

// The point-of-sale receipts over a cell's picture: the live cover while the cell plays live, the
// playback cover otherwise, made only while the cell shows.
Item {
    id: root

    property var posManagerPlugin: typeof POSManagerPlugin !== "undefined" ? POSManagerPlugin : null
    property string nodeID: ""
    property var viewCellPlaytime: 0
    property bool isLive: true
    property real transactionInfoTopMargin: 10
    property real transactionInfoLeftMargin: 10
    readonly property real maxPanelHeight: height - transactionInfoTopMargin - 15
    readonly property bool transactionInfoAvailable: loader.item ? loader.item.transactionInfoAvailable : false
    readonly property var cover: loader.item

    Loader {
        id: loader
        objectName: "posCoverLoader"
        anchors.fill: parent
        active: !!root.parent && root.parent.visible
        sourceComponent: root.isLive ? liveComponent : playbackComponent
    }
    Component {
        id: liveComponent
        LivePOSInfoCover {
            objectName: "livePOSInfoCover"
            posManagerPlugin: root.posManagerPlugin
            nodeID: root.nodeID
            maxPanelHeight: root.maxPanelHeight
            transactionInfoTopMargin: root.transactionInfoTopMargin
            transactionInfoLeftMargin: root.transactionInfoLeftMargin
        }
    }
    Component {
        id: playbackComponent
        PlaybackPOSInfoCover {
            objectName: "playbackPOSInfoCover"
            posManagerPlugin: root.posManagerPlugin
            nodeID: root.nodeID
            viewCellPlaytime: root.viewCellPlaytime
            maxPanelHeight: root.maxPanelHeight
            transactionInfoTopMargin: root.transactionInfoTopMargin
            transactionInfoLeftMargin: root.transactionInfoLeftMargin
        }
    }
}
