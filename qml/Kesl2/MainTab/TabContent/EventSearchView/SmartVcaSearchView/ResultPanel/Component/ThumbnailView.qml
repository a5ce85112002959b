import QtQuick 2.15
import QtQuick.Controls 2.15 as Controls
import KExtension.Preferences 1.0
import "../../.."
import ".."

// The page's events as a grid of snapshots: cells of a 16:9 picture with 120 pixels of text under
// it, at least four columns (four across when the area is relatively wider than 16:9, else as many
// as four rows of pictures make fit). Each cell asks its picture through the view, which passes the
// request to the snapshot queue under the query id of its device and time.
GridView {
    id: root

    // getDisplayText(role, value) and queryIdOf(deviceID, timestamp)
    property var logic: null
    property var retriever: null
    property color frameColor: (Preferences.settings.style && Preferences.settings.style.common
                                && Preferences.settings.style.common.globalColor) || "#1c8cd4"
    property int askDelay: 1000
    readonly property int textHeight: 120
    readonly property int columns: Math.max(4, Math.floor(width / Math.max(1, _cellWidthFor4)))
    readonly property real _cellWidthFor4: width / 16 < height / 9 ? width / 4 : height / 4 / (9 / 16)
    readonly property int pictureHeight: Math.round((cellWidth - 5) * 9 / 16)

    signal rowClicked(int row)
    signal rowDoubleClicked(int row)
    signal playClicked(int row)
    signal snapshotAnswered(int queryId, string imageSource)

    function askSnapshot(deviceID, timestamp, w, h) {
        var id = logic && typeof logic.queryIdOf === "function" ? logic.queryIdOf(deviceID, timestamp) : -1
        if (retriever && id >= 0)
            retriever.request(id, deviceID, Math.round(w), Math.round(h), timestamp)
        return id
    }
    function text(role, value) {
        if (logic && typeof logic.getDisplayText === "function")
            return String(logic.getDisplayText(role, value))
        return value === undefined || value === null ? "" : String(value)
    }
    function cellAt(row) {
        for (var i = 0; i < contentItem.children.length; ++i) {
            var c = contentItem.children[i]
            if (c.row === row && c.objectName === "thumbnailCell")
                return c
        }
        return null
    }

    clip: true
    cellWidth: Math.floor(width / columns)
    cellHeight: pictureHeight + 5 + textHeight
    currentIndex: -1
    highlightFollowsCurrentItem: false
    boundsBehavior: Flickable.StopAtBounds
    Controls.ScrollBar.vertical: Controls.ScrollBar {}

    delegate: ThumbnailViewDelegate {
        id: cell
        objectName: "thumbnailCell"
        width: root.cellWidth
        height: root.cellHeight
        view: root
        row: index
        askDelay: root.askDelay
        pictureHeight: root.pictureHeight
        deviceID: model.deviceID === undefined ? "" : String(model.deviceID)
        timestamp: Number(model.timestamp) || 0
        title: root.text(ModelRoles.eventType, model.eventType)
        description: model.description === undefined ? "" : String(model.description)
        time: model.time === undefined ? "" : String(model.time)
        stationDevice: qsTr("%1 - %2").arg(model.stationName === undefined ? "" : model.stationName)
                                      .arg(model.deviceName === undefined ? "" : model.deviceName)
        current: GridView.isCurrentItem
        frameColor: root.frameColor
        onClicked: {
            root.currentIndex = row
            root.rowClicked(row)
        }
        onDoubleClicked: {
            root.currentIndex = row
            root.rowDoubleClicked(row)
        }
        onPlayClicked: {
            root.currentIndex = row
            root.playClicked(row)
        }
        Connections {
            target: root
            function onSnapshotAnswered(queryId, imageSource) { cell.takeAnswer(queryId, imageSource) }
        }
    }
}
