import QtQuick 2.15
import "../../../fonts"
import ".."

// The new-storage panel's tabs: Server and NAS, the current one white, a bar sliding under it.
Item {
    id: root

    signal clickServer()
    signal clickNAS()

    function initial() { state = StorageType.server }

    width: 400
    height: 40
    state: StorageType.server
    states: [
        State { name: StorageType.server },
        State { name: StorageType.nas }
    ]

    Row {
        Repeater {
            model: [{ name: StorageType.server, text: qsTr("Server") }, { name: StorageType.nas, text: qsTr("NAS") }]
            Item {
                objectName: "navTab" + modelData.name
                width: 200
                height: root.height - 2
                Text {
                    objectName: "navTabText"
                    anchors.centerIn: parent
                    text: modelData.text
                    color: root.state === modelData.name ? "#ffffff" : "#80ffffff"
                    font.family: RobotoRegular.name
                    font.pixelSize: 14
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        root.state = modelData.name
                        if (modelData.name === StorageType.server)
                            root.clickServer()
                        else
                            root.clickNAS()
                    }
                }
            }
        }
    }
    Rectangle {
        objectName: "navDivider"
        y: root.height - 1
        width: root.width
        height: 1
        color: "#44494e"
    }
    Rectangle {
        objectName: "navHighlight"
        y: root.height - 2
        width: 200
        height: 2
        color: "#3598db"
        x: root.state === StorageType.nas ? 200 : 0
        Behavior on x { NumberAnimation { duration: 200 } }
    }
}
