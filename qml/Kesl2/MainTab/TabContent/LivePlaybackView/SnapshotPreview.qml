import QtQuick 2.15
import "../../../KorvQuick/KvViewCell"

// Shows one file of the play list as a still: the file plays back in the video panel's tile from
// its head and the tile pauses at its first playing frame.
//   preview.show("/mnt/a/Loc1", "")
QtObject {
    id: root

    property var videoPanel: null
    property string nodeId: ""
    readonly property var cell: nodeId !== "" && videoPanel ? videoPanel.focusViewCell : null

    function show(id, password) {
        if (!videoPanel)
            return
        nodeId = String(id)
        videoPanel.playLocalDB_Fill([nodeId], password)
        videoPanel.selectCell(0)
        pauseWhenPlaying()
    }
    function hide() {
        if (nodeId !== "" && cell && cell.nodeID === nodeId)
            cell.stop()
        nodeId = ""
    }
    function pauseWhenPlaying() {
        var c = cell
        if (c && c.nodeID === nodeId && c.playState === KvViewCellPlayState.playing) {
            c.pause()
            nodeId = ""
        }
    }

    property Connections _cell: Connections {
        target: root.cell
        ignoreUnknownSignals: true
        // paused after the change has gone round, not inside it
        function onPlayStateChanged() { Qt.callLater(root.pauseWhenPlaying) }
    }
}
