import QtQuick 2.15
import "../Common/Loading"
import "../Common/Button"

// The busy overlay while connecting and while the plug-ins fetch their data: it blocks the form,
// spins, and while connecting offers "Cancel".
Rectangle {
    id: root
    objectName: "blockLoading"

    property bool showCancel: true
    signal cancel()

    visible: false
    color: "#cc181a1c"

    function show(withCancel) {
        showCancel = withCancel === undefined ? true : withCancel
        visible = true
    }
    function hide() { visible = false }

    // nothing under the overlay takes the pointer or the wheel
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel.accepted = true
    }

    Loading {
        id: spinner
        objectName: "blockLoadingSpinner"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -30
        visible: root.visible
    }
    LoginCancelButton {
        objectName: "btnCancelLogin"
        width: 120
        anchors.top: spinner.bottom
        anchors.topMargin: 30
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.showCancel
        text: qsTr("Cancel")
        onClicked: root.cancel()
    }
}
