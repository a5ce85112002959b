import QtQuick 2.15
import "../../../../Common/CheckBox"
import ".."

// The error list's category check boxes: "All" sets both others, and is on exactly when both are;
// `category` is all, else server, else camera, else none.
Column {
    id: root

    readonly property int category: allBox.checked ? SystemErrorCategoryType.all
                                  : serverBox.checked ? SystemErrorCategoryType.server
                                  : cameraBox.checked ? SystemErrorCategoryType.camera
                                  : SystemErrorCategoryType.none

    spacing: 8

    function _followOthers() { allBox.checked = serverBox.checked && cameraBox.checked }

    CheckBox {
        id: allBox
        objectName: "errorCategoryAll"
        text: qsTr("All")
        checked: true
        onClicked: {
            serverBox.checked = checked
            cameraBox.checked = checked
        }
    }
    CheckBox {
        id: serverBox
        objectName: "errorCategoryServer"
        text: qsTr("Server")
        checked: true
        onClicked: root._followOthers()
    }
    CheckBox {
        id: cameraBox
        objectName: "errorCategoryCamera"
        text: qsTr("Camera")
        checked: true
        onClicked: root._followOthers()
    }
}
