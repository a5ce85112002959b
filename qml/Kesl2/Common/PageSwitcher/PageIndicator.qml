import QtQuick 2.15
import "../../fonts"

// "current / total" in a small dark pill.
Rectangle {
    id: root
    property int currentPage: 1
    property int totalPageNumber: 1

    radius: 10
    height: 17
    width: label.implicitWidth + 20
    color: "#33000000"

    Text {
        id: label
        objectName: "pageIndicatorText"
        anchors.centerIn: parent
        text: root.currentPage + " / " + root.totalPageNumber
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: 11
    }
}
