import QtQuick 2.15
import "../../../Common/Label"

// Chooses the search engine: "smartSearchII" (the default) or "smartSearchI"; a bar slides under
// the chosen one.
Item {
    id: root

    height: 32
    width: 260
    state: "smartSearchII"

    states: [
        State { name: "smartSearchII" },
        State { name: "smartSearchI" }
    ]

    Row {
        id: buttons
        anchors.fill: parent
        Repeater {
            model: [{ state: "smartSearchII", text: qsTr("Smart search II") },
                    { state: "smartSearchI", text: qsTr("Smart search I") }]
            delegate: Item {
                objectName: "option_" + modelData.state
                width: root.width / 2
                height: root.height
                Label {
                    anchors.fill: parent
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData.text
                    color: root.state === modelData.state ? "#ffffff" : "#9e9e9e"
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.state = modelData.state
                }
            }
        }
    }
    Rectangle {
        objectName: "switcherBar"
        width: root.width / 2
        height: 2
        anchors.bottom: parent.bottom
        color: "#2196f3"
        x: root.state === "smartSearchII" ? 0 : root.width / 2
        Behavior on x { NumberAnimation { duration: 200 } }
    }
}
