import QtQuick 2.15
import "../../../KorvQuick/KvViewCell"
import ".."

// What a cell shows in place of its picture. The first state that holds wins:
//   empty                  no camera, or stopped without having tried to connect: the plain background
//   authFailed             the login was refused or the user may not play: the no-permission cover
//   connecting             the spinner; marks that a connection was tried
//   stoppedAfterConnecting a stream that stopped after a try: "Disconnected"
//   normal                 playing or paused: nothing, the picture shows; clears the mark
// A refused login wins over an empty cell.
Item {
    id: root

    property int playState: KvViewCellPlayState.stopped
    property bool authFailed: false
    property bool empty: false
    readonly property bool connectionTried: core.tried

    onEmptyChanged: if (empty) core.tried = false

    QtObject {
        id: core
        property bool tried: false
    }

    Loader {
        id: loader
        objectName: "statusCoverLoader"
        anchors.fill: parent
    }

    Component { id: background; ViewCellBackground { objectName: "emptyBackground" } }
    Component { id: authFailedCover; AuthFailedCover {} }
    Component { id: connectingCover; ConnectingCover {} }
    Component { id: disconnectedCover; DisconnectedCover {} }

    states: [
        State {
            name: "empty"
            when: (root.empty || (root.playState === KvViewCellPlayState.stopped && !core.tried)) && !root.authFailed
            PropertyChanges { target: loader; sourceComponent: background }
        },
        State {
            name: "authFailed"
            when: root.authFailed
            PropertyChanges { target: loader; sourceComponent: authFailedCover }
        },
        State {
            name: "connecting"
            when: root.playState === KvViewCellPlayState.connecting
            PropertyChanges { target: loader; sourceComponent: connectingCover }
            StateChangeScript { script: core.tried = true }
        },
        State {
            name: "stoppedAfterConnecting"
            when: root.playState === KvViewCellPlayState.stopped && core.tried
            PropertyChanges { target: loader; sourceComponent: disconnectedCover }
        },
        State {
            name: "normal"
            when: root.playState === KvViewCellPlayState.playing || root.playState === KvViewCellPlayState.paused
            PropertyChanges { target: loader; sourceComponent: null; active: false }
            StateChangeScript { script: core.tried = false }
        }
    ]
}
