import QtQuick 2.15

// The previous and next clip buttons over a cell: this item takes the cell's place and size. Beside
// a wide cell the buttons sit outside it, 20 px from its left and right edges; on a cell of at most
// 800 px, or in full screen (minimal mode), they sit inside it, 50 px from its edges, on a
// translucent disc so that they stay visible over the picture.
//   ChangeClipControls { x: cell.x; y: cell.y; width: cell.width; height: cell.height
//                        minimalMode: fullscreen || cell.width <= 800
//                        hasPrevious: ...; hasNext: ...; onPrevious: ...; onNext: ... }
Item {
    id: root

    property bool minimalMode: false
    property bool hasPrevious: false
    property bool hasNext: false
    readonly property alias previousButton: prevButton
    readonly property alias nextButton: nextButton

    signal previous()
    signal next()

    readonly property color buttonBackground: minimalMode ? "#4d000000" : "transparent"

    ChangeClipButton {
        id: prevButton
        objectName: "previousClipButton"
        tooltip.text: qsTr("Previous")
        x: root.minimalMode ? 50 : -20 - width
        anchors.verticalCenter: parent.verticalCenter
        available: root.hasPrevious
        buttonColor: root.buttonBackground
        iconSource: "../../img/btn_global_prev.svg"
        onActivated: root.previous()
    }
    ChangeClipButton {
        id: nextButton
        objectName: "nextClipButton"
        tooltip.text: qsTr("Next")
        x: root.minimalMode ? root.width - 50 - width : root.width + 20
        anchors.verticalCenter: parent.verticalCenter
        available: root.hasNext
        buttonColor: root.buttonBackground
        iconSource: "../../img/btn_global_next.svg"
        onActivated: root.next()
    }
}
