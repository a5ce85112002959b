import QtQuick 2.15

// The icon over a saved snapshot's thumbnail: the check mark fades out, then the folder icon fades
// in; folderIsReady once it has.
Image {
    id: root
    objectName: "captureSnapshotStatus"

    property int transitionDutaion: 500
    readonly property bool folderIsReady: core.ready

    function showCaptureDoneAnimation() {
        core.ready = false
        root.state = "captureDone"
    }
    function reset() {
        root.state = ""
        core.ready = false
    }

    QtObject {
        id: core
        property bool ready: false
    }

    opacity: 0
    sourceSize: Qt.size(24, 24)

    states: [
        State {
            name: "captureDone"
            PropertyChanges { target: root; source: "../../../img/icon_global_done.svg"; opacity: 0 }
        },
        State {
            name: "canBeOpened"
            PropertyChanges { target: root; source: "../../../img/btn_global_folder.svg"; opacity: 1 }
        }
    ]
    transitions: [
        Transition {
            to: "captureDone"
            SequentialAnimation {
                PropertyAction { target: root; property: "source" }
                PropertyAction { target: root; property: "opacity"; value: 1 }
                NumberAnimation { target: root; property: "opacity"; to: 0; duration: root.transitionDutaion
                                  easing.type: Easing.InExpo }
            }
            onRunningChanged: if (!running && root.state === "captureDone") root.state = "canBeOpened"
        },
        Transition {
            from: "captureDone"
            to: "canBeOpened"
            SequentialAnimation {
                PropertyAction { target: root; property: "source" }
                NumberAnimation { target: root; property: "opacity"; duration: root.transitionDutaion
                                  easing.type: Easing.OutQuint }
            }
            onRunningChanged: if (!running && root.state === "canBeOpened") core.ready = true
        }
    ]
}
