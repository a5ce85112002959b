import QtQuick 2.15
import QtQuick.Window 2.15
import "."

// A frameless, window-modal child window with a draggable title bar. Children declared in a
// derived box land in the area under the title bar.
Window {
    id: win

    property bool showCloseButton: true
    property alias titleBar: bar
    default property alias body: bodyArea.data
    readonly property alias bodyItem: bodyArea

    // Slide-in used by the product's boxes: state "INIT" has the body transparent and the window
    // `slideShift` above `slideCenterY`; "READY" has it opaque at `slideCenterY`; INIT to READY animates.
    property real slideCenterY: y
    property int slideShift: 20
    property int slideDuration: 300
    property var slideCurve: [0.25, 0.1, 0.25, 1, 1, 1]
    property alias slideState: bodyArea.state

    signal closed()

    modality: Qt.WindowModal
    flags: Qt.SubWindow | Qt.FramelessWindowHint
    width: 420
    height: bar.height + 230

    onClosed: close()

    TitleBar {
        id: bar
        objectName: "popupTitleBar"
        width: parent.width
        target: win
        showCloseButton: win.showCloseButton
        onClosed: win.closed()
    }
    Item {
        id: bodyArea
        objectName: "popupBody"
        y: bar.height
        width: parent.width
        height: parent.height - bar.height

        states: [
            State {
                name: "INIT"
                PropertyChanges { target: bodyArea; opacity: 0 }
                PropertyChanges { target: win; y: win.slideCenterY - win.slideShift }
            },
            State {
                name: "READY"
                PropertyChanges { target: bodyArea; opacity: 1 }
                PropertyChanges { target: win; y: win.slideCenterY }
            }
        ]
        transitions: Transition {
            from: "INIT"
            to: "READY"
            NumberAnimation {
                properties: "y,opacity"
                duration: win.slideDuration
                easing.type: Easing.Bezier
                easing.bezierCurve: win.slideCurve
            }
        }
    }
}
