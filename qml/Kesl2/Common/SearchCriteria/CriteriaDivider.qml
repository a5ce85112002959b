import QtQuick 2.15

// The bar across a criteria panel between the stations above and the other criteria below. It
// stands at a share of its parent's height: a drag moves it within minimumShare..maximumShare
// (the pointer may go further, the bar stops at the limit), and a resized parent keeps the share.
//   CriteriaDivider { objectName: "criteriaDivider"; share: 0.4 }   // y 400 in a panel of 1000
Rectangle {
    id: root

    property real share: 0.5
    property real minimumShare: 0.25
    property real maximumShare: 0.75
    readonly property real span: parent ? parent.height : 0
    readonly property real minimumY: span * minimumShare
    readonly property real maximumY: span * maximumShare
    readonly property alias dragArea: area

    width: parent ? parent.width : 0
    height: 6
    y: Math.round(span * Math.min(maximumShare, Math.max(minimumShare, share)))
    color: "#2a2d31"

    MouseArea {
        id: area
        objectName: root.objectName + "Area"
        // where in the bar it was taken: the bar's top follows the pointer by that offset
        property real grabY: 0

        anchors.fill: parent
        cursorShape: Qt.SizeVerCursor
        preventStealing: true
        onPressed: grabY = mouse.y
        onPositionChanged: {
            if (!pressed || root.span <= 0)
                return
            var top = mapToItem(root.parent, 0, mouse.y).y - grabY
            root.share = Math.min(root.maximumShare, Math.max(root.minimumShare, top / root.span))
        }
    }
}
