import QtQuick 2.15
import "../../../../KorvQuick/KvButton"
import "../../../../fonts"

// One entry of the general page: a dot in the kind's colour (ringed while checked), an optional
// picture and the kind's name. The page decides what a click does to `checked`.
KvButton {
    id: root

    property bool checked: false
    property color markColor: "#000000"
    property color selectedColor: "#44a8f4"
    property string eventType: ""
    property string eventString: ""
    property url imgSource: ""
    property color textColor: "#ffffff"
    property bool showMark: true
    property real textSize: 14

    buttonColor: "transparent"
    borderWidth: 0
    activeFocusOnPress: false

    Rectangle {
        id: mark
        objectName: "eventMark"
        visible: root.showMark
        anchors.verticalCenter: parent.verticalCenter
        width: 10
        height: 10
        radius: 5
        color: root.markColor
        border.color: root.checked ? root.selectedColor : "transparent"
        border.width: root.checked ? 2 : 0
    }
    Image {
        id: picture
        anchors.verticalCenter: parent.verticalCenter
        x: root.showMark ? mark.width + 10 : 0
        visible: root.imgSource != ""
        source: root.imgSource
        sourceSize: Qt.size(16, 16)
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        x: (picture.visible ? picture.x + picture.width : mark.visible ? mark.width : 0) + 10
        width: root.width - x
        elide: Text.ElideRight
        text: root.eventString
        color: root.textColor
        font.family: RobotoRegular.name
        font.pixelSize: root.textSize
    }
}
