import QtQuick 2.15
import "../../../js/LocalFileUrl.js" as LocalFileUrl
import "../../Tooltip"

// The thumbnail of a saved snapshot under the cell's snapshot button: it drops 11 px into place
// while fading in, its check mark turns into a folder icon (a click then opens the export folder),
// and it fades out slowly unless the pointer rests on it.
Rectangle {
    id: root
    objectName: "snapshotCaptureThumbnail"

    property real showupPosition: 0
    property int showThumbnailDuration: 150
    property int captureSnapshotImageTransitionDuration: 500
    property int fadeOutDuration: 2500
    property var clientSettings: typeof ClientSettingsPlugin !== "undefined" ? ClientSettingsPlugin : null
    readonly property string exportPath: clientSettings ? String(clientSettings.exportPath) : ""
    property alias snapshotSource: picture.source
    readonly property bool insideCaptureSnapshot: mouse.visible && mouse.containsMouse
    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null

    signal clicked(var mouse)
    signal disappear()

    width: 134
    height: 102
    color: "#ffffff"
    opacity: 0

    function display() {
        dropAnimation.enabled = false
        root.y = root.showupPosition - 10
        dropAnimation.enabled = true
        picture.displayCaptureSuccessAnimation()
        root.state = "showThumbnail"
        root.y = Qt.binding(function () { return root.showupPosition + 1 })
    }
    function reset() {
        root.state = ""
        picture.source = ""
        picture.reset()
        mouse.visible = false
        dropAnimation.enabled = false
        root.y = root.showupPosition - 10
        tipTimer.stop()
        tip.visible = false
    }
    function disableDropdownEffect() { dropAnimation.enabled = false }

    // Only the drop itself is animated: a resize of the cell later moves the thumbnail at once.
    Behavior on y {
        id: dropAnimation
        enabled: false
        NumberAnimation {
            duration: 150
            onRunningChanged: if (!running) dropAnimation.enabled = false
        }
    }

    CaptureSnapshotImage {
        id: picture
        anchors.fill: parent
        anchors.margins: 3
        transitionDutaion: root.captureSnapshotImageTransitionDuration
        onFolderCanBeOpenedChanged: if (folderCanBeOpened && root.state === "showThumbnail" && !mouse.containsMouse)
                                        root.state = "fadeOutThumbnail"
    }

    MouseArea {
        id: mouse
        objectName: "snapshotThumbnailMouse"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        visible: false
        onEntered: {
            root.state = "showThumbnail"
            tipTimer.restart()
        }
        onExited: {
            tipTimer.stop()
            tip.visible = false
            root.state = "fadeOutThumbnail"
        }
        onPositionChanged: core.pointer = Qt.point(mouse.x, mouse.y)
        onClicked: {
            tipTimer.stop()
            tip.visible = false
            if (!picture.folderCanBeOpened)
                return
            if (mouse.button === Qt.LeftButton) {
                Qt.openUrlExternally(LocalFileUrl.fromPath(root.exportPath))
                root.state = "fadeOutThumbnail"
            }
            root.clicked(mouse)
        }
    }

    QtObject {
        id: core
        property point pointer: Qt.point(0, 0)
        function showTip() {
            var host = root.hostWindow && root.hostWindow.contentItem ? root.hostWindow.contentItem : null
            if (!host)
                return
            var offset = typeof _GProperty_ !== "undefined" && _GProperty_.common && _GProperty_.common.tipOffset
                    ? _GProperty_.common.tipOffset : Qt.point(0, 20)
            var p = mouse.mapToItem(host, pointer.x, pointer.y)
            tip.parent = host
            tip.arrowX = Math.min(p.x + offset.x, host.width - tip.width)
            tip.arrowY = Math.min(p.y + offset.y, host.height - tip.height)
            tip.show()
        }
    }
    Timer {
        id: tipTimer
        interval: 1000
        onTriggered: core.showTip()
    }
    Tooltip {
        id: tip
        objectName: "openFolderTip"
        z: 100
        visible: false
        enableAutoDisappear: false
        arrowDirection: direct.none
        text: qsTr("Open folder")
    }

    states: [
        State { name: "showThumbnail"; PropertyChanges { target: root; opacity: 1 } },
        State { name: "fadeOutThumbnail"; PropertyChanges { target: root; opacity: 0 } }
    ]
    transitions: [
        Transition {
            from: ""
            to: "showThumbnail"
            NumberAnimation { property: "opacity"; duration: root.showThumbnailDuration }
            onRunningChanged: {
                if (running || root.state !== "showThumbnail")
                    return
                mouse.visible = true
                if (picture.folderCanBeOpened && !mouse.containsMouse)
                    root.state = "fadeOutThumbnail"
            }
        },
        Transition {
            from: "fadeOutThumbnail"
            to: "showThumbnail"
        },
        Transition {
            from: "showThumbnail"
            to: "fadeOutThumbnail"
            NumberAnimation { property: "opacity"; duration: root.fadeOutDuration; easing.type: Easing.InExpo }
            onRunningChanged: {
                if (running || root.state !== "fadeOutThumbnail")
                    return
                root.reset()
                root.disappear()
            }
        }
    ]
}
