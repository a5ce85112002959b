import QtQuick 2.15
import ".."

// A cell's picture replaced by a picture and a line of text, both centred; the text grows with the
// cell's width.
ViewCellBackground {
    id: root

    property url imgSource
    property string text

    WidgetTextScale {
        id: textScale
        anchors.fill: parent
        visible: false
    }

    Column {
        anchors.centerIn: parent
        spacing: 8

        Image {
            objectName: "coverPicture"
            readonly property real side: Math.min(root.width * 0.2, 90)
            anchors.horizontalCenter: parent.horizontalCenter
            width: side
            height: side
            sourceSize: Qt.size(90, 90)
            source: root.imgSource
        }

        CoverText {
            objectName: "coverText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.text
            font.pixelSize: ViewCellTextScale.pick(textScale.textScaleForWidthBound, [11, 11, 12, 13, 14, 14, 14])
        }
    }
}
