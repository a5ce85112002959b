import QtQuick 2.15

// One application of the launcher: a 100 x 100 icon over its name, covered while hovered.
Item {
    id: root

    property var app: ({})
    readonly property alias hovered: area.containsMouse

    signal clicked()

    objectName: "launcherApp_" + (app.nameRole || "")
    width: 180
    height: 150

    Rectangle {
        objectName: "launcherAppCover"
        anchors.fill: parent
        radius: 4
        color: area.pressed ? "#1c6fa8" : "#3a78b0"
        opacity: 0.5
        visible: area.containsMouse
    }
    Image {
        id: icon
        anchors.horizontalCenter: parent.horizontalCenter
        y: 12
        width: 100
        height: 100
        sourceSize: Qt.size(100, 100)
        source: root.app.iconSourceRole || ""
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: icon.bottom
        anchors.topMargin: 8
        width: parent.width - 8
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        color: "#e6e6e6"
        font.pixelSize: 14
        text: qsTranslate("VariableTrans", root.app.nameRole || "")
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
