import QtQuick 2.15
import "../fonts"

// The sign-in page. The form, its checks and the readiness gate come with the sign-in feature;
// this keeps the outward interface the main window relies on.
Rectangle {
    id: page
    objectName: "loginPage"
    anchors.fill: parent
    color: "#181a1c"

    // true once every plug-in the main panel needs has fetched its data after sign-in
    property bool pluginReady: false

    signal logon()
    signal logout()

    function restart() {}
    function cleanAutoLoginAndPass() {}
    function close() { visible = false }

    Image {
        id: logo
        objectName: "loginLogo"
        anchors.centerIn: parent
        source: "../img/login/logo.svg"
        sourceSize: Qt.size(160, 48)
    }
    Text {
        objectName: "loginTitle"
        anchors.top: logo.bottom
        anchors.topMargin: 24
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Sign in")
        color: "#e6e6e6"
        font.family: RobotoRegular.name
        font.pixelSize: 20
    }
}
