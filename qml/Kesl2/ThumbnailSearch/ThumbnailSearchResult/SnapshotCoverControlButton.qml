import QtQuick 2.15
import "../../Common/Button"

// A button of a cell's control strip: "#99000000" with only its outer top corner rounded. In the
// "peek" state only its top 10 px show, so the rounding sits in that header too.
Item {
    id: root

    property alias iconSource: button.iconSource
    property string tooltipText: ""
    property bool roundLeft: true
    readonly property color buttonColor: "#99000000"
    readonly property bool hovered: button.hovered

    signal clicked()

    opacity: enabled ? 1 : 0.4
    clip: true

    // rounded rectangle whose inner corners are squared by a plain block
    Rectangle {
        anchors.fill: parent
        radius: 4
        color: root.buttonColor
    }
    Rectangle {
        width: parent.width / 2
        height: parent.height
        x: root.roundLeft ? parent.width / 2 : 0
        color: root.buttonColor
    }
    Rectangle {
        width: parent.width
        height: parent.height / 2
        y: parent.height / 2
        color: root.buttonColor
    }
    IconTextButton {
        id: button
        objectName: "coverButtonArea"
        anchors.fill: parent
        extraWidth: 0
        extraHeight: 0
        buttonColor: "transparent"
        activeFocusOnPress: false
        iconSourceSize: Qt.size(24, 24)
        tooltip.text: root.tooltipText
        enabled: root.enabled
        onClicked: if (buttonTypeEnum === Qt.LeftButton) root.clicked()
    }
}
