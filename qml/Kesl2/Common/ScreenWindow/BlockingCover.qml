import QtQuick 2.15

// What a screen window shows while the client is signed out: a cover over its content that takes
// every mouse button, hover and wheel (hidden until shown).
Rectangle {
    id: cover
    objectName: "screenWindowBlockingCover"
    // the product's logo in the middle
    property bool showLogo: false

    anchors.fill: parent
    visible: false
    z: 100
    gradient: Gradient {
        GradientStop { position: 0; color: "#2b3033" }
        GradientStop { position: 0.87; color: "#121314" }
    }
    Image {
        visible: cover.showLogo
        anchors.centerIn: parent
        width: 240; height: 60
        sourceSize: Qt.size(240, 60)
        source: cover.showLogo ? "../../img/login_logo.svg" : ""
    }
    MouseArea {
        objectName: "screenWindowBlockingArea"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        preventStealing: true
        onWheel: wheel.accepted = true
    }
}
