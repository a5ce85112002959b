import QtQuick 2.15
import "../fonts"

// The wizard's headline: its title and the window's drag area and buttons; the close button asks
// to close the wizard.
Rectangle {
    id: headline

    property string headlineText: qsTr("Auto setup")
    property alias mainWindow: toolbar.mainWindow
    readonly property alias toolbar: toolbar

    signal autoSetupClosed()
    signal headlineManipulated()

    height: 50
    color: "#202326"

    HeadlineToolbar {
        id: toolbar
        objectName: "headlineToolbar"
        anchors.fill: parent
        onToolbarManipulated: headline.headlineManipulated()
        onCloseClicked: headline.autoSetupClosed()
    }
    Text {
        objectName: "headlineText"
        anchors.centerIn: parent
        text: headline.headlineText
        color: "white"
        font.family: RobotoRegular.name
        font.pixelSize: 18
    }
}
