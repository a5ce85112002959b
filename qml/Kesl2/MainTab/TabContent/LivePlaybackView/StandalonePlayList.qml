import QtQuick 2.15
import "../../../KorvQuick/KvViewCell"
import "PlayListPanel"
import "VerifyPassword"
import "."

// The standalone player's play list beside the video panel (shown without a settings file) and
// what it drives there: a selected file is previewed as a paused tile, the chosen files play one
// after another in the focused cell, files dropped on the video area join the list, unsupported
// ones are named in a warning and protected ones ask for a password.
Item {
    id: root

    property var videoPanel: null
    readonly property alias panel: panel
    readonly property alias sequence: seq
    readonly property alias preview: preview
    readonly property var warningDialog: warningLoader.item
    readonly property var passwordWindow: passwordLoader.item

    function addFiles(urls) { panel.addFiles(urls) }
    function playFile(nodeId) {
        if (!videoPanel)
            return
        panel.highlightNodeId = nodeId
        core.seenPlaying = false
        videoPanel.reset()
        videoPanel.playLocalDB_Fill([nodeId], panel.getPassword(nodeId))
        videoPanel.selectCell(0)
    }
    function resetPlayback() {
        seq.reset()
        panel.highlightNodeId = ""
        core.seenPlaying = false
        if (videoPanel)
            videoPanel.reset()
    }
    function askPasswords(encryptedList) {
        if (!encryptedList || encryptedList.length === 0)
            return
        passwordLoader.active = true
        passwordLoader.item.open(encryptedList)
    }

    PlayListPanel {
        id: panel
        objectName: "playListPanel"
        anchors.fill: parent
        onShowSnapshot: {
            root.resetPlayback()
            preview.show(nodeId, getPassword(nodeId))
        }
        onPlayLocalDB: {
            preview.hide()
            seq.playSelected([nodeId])
        }
        onPlaySelectedVideos: {
            preview.hide()
            seq.playSelected(getSelectedNodeID())
        }
        onPlayAllVideos: {
            preview.hide()
            seq.playSelected(getAllNodeID())
        }
        onLocalDbRemoved: {
            seq.removeNodeIds(nodeIds)
            if (nodeIds.indexOf(preview.nodeId) >= 0)
                preview.hide()
            if (root.videoPanel)
                root.videoPanel.getAllViewCells().forEach(function (c) {
                    if (c && nodeIds.indexOf(c.nodeID) >= 0)
                        c.stop()
                })
            // the file being played went: the next one plays at once
            if (nodeIds.indexOf(highlightNodeId) >= 0) {
                if (seq.playing && !seq.isEmpty)
                    seq.next()
                else
                    root.resetPlayback()
            }
        }
        onShowAlertWindow: {
            if (failedFilenameList.length > 0) {
                core.pendingEncrypted = encryptedFileList
                warningLoader.active = true
                warningLoader.item.show(failedFilenameList)
            } else {
                root.askPasswords(encryptedFileList)
            }
        }
        Component.onCompleted: open()
    }
    SequentialPlayback {
        id: seq
        onPlay: root.playFile(nodeId)
    }
    SnapshotPreview {
        id: preview
        videoPanel: root.videoPanel
    }

    QtObject {
        id: core
        // the file being played has shown pictures: a stop after that is its end (the cell's state
        // arrives late, so the stop of the file it replaced must not count)
        property bool seenPlaying: false
        property var pendingEncrypted: []
        readonly property var focusCell: root.videoPanel ? root.videoPanel.focusViewCell : null
    }
    // The next file starts when the focused cell stops the one being played.
    Connections {
        target: core.focusCell
        ignoreUnknownSignals: true
        function onPlayStateChanged() {
            var c = core.focusCell
            if (!seq.playing || c.nodeID !== panel.highlightNodeId)
                return
            if (c.playState === KvViewCellPlayState.playing)
                core.seenPlaying = true
            if (c.playState !== KvViewCellPlayState.stopped || !core.seenPlaying)
                return
            core.seenPlaying = false
            if (seq.isEmpty)
                root.resetPlayback()
            else
                seq.next()
        }
    }

    Loader {
        id: warningLoader
        active: false
        sourceComponent: NotSupportPlaylistWarnningDialog {
            objectName: "unsupportedWarning"
            onVisibleChanged: {
                if (visible)
                    return
                var pending = core.pendingEncrypted
                core.pendingEncrypted = []
                root.askPasswords(pending)
            }
        }
    }
    Loader {
        id: passwordLoader
        active: false
        sourceComponent: VerifyPasswordWindow {
            objectName: "verifyPasswordWindow"
            onVerifySuccess: root.panel.appendFileAfterVerify(filePath, mountPath, password)
        }
    }
}
