import QtQuick 2.15
import "../../../../KorvQuick/KvButton"
import "../../../../fonts"
import "."

// The analysis page of the event list: a back entry "VCA", then one check box per kind of video
// content analysis, each toggled by its own click.
Item {
    id: root

    property QtObject appearance: EventListAppearance {}
    // the entries count themselves in: the page's own hover does not see the pointer over them
    readonly property bool containsMouse: core.hoveredEntries > 0
    readonly property real contentHeight: column.height

    signal clicked()
    signal showGeneralEventList()

    function boxes() {
        var out = []
        for (var i = 0; i < repeater.count; ++i)
            out.push(repeater.itemAt(i))
        return out
    }
    function setup(list) {
        var names = Array.isArray(list) ? list : []
        boxes().forEach(function (b) { if (b) b.checked = names.indexOf(b.eventType) >= 0 })
    }
    function getEventTypeList() {
        var out = []
        boxes().forEach(function (b) { if (b && b.checked) out.push(b.eventType) })
        return out
    }

    height: contentHeight

    QtObject {
        id: core
        property int hoveredEntries: 0
        function hoverChanged(on) { hoveredEntries = Math.max(0, hoveredEntries + (on ? 1 : -1)) }
    }

    Column {
        id: column
        width: root.width

        KvButton {
            objectName: "vcaBackEntry"
            width: root.width
            height: root.appearance.itemHeight
            buttonColor: "transparent"
            borderWidth: 0
            hoveredColor: root.appearance.hoveredColor
            activeFocusOnPress: false
            onHoveredChanged: core.hoverChanged(hovered)
            onClicked: root.showGeneralEventList()
            Image {
                id: back
                anchors.verticalCenter: parent.verticalCenter
                source: root.appearance.backButtonkImage
                sourceSize: Qt.size(16, 16)
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                x: back.width + 10
                text: qsTr("VCA")
                color: root.appearance.textColor
                font.family: RobotoRegular.name
                font.pixelSize: 14
            }
        }
        Item {
            width: root.width
            height: 11
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: 1
                color: root.appearance.lineColor
            }
        }
        Repeater {
            id: repeater
            model: [
                { name: "lineDetection", text: qsTr("Line crossing detection") },
                { name: "fieldDetection", text: qsTr("Intrusion detection") },
                { name: "loitering", text: qsTr("Loitering detection") },
                { name: "faceDetection", text: qsTr("Face detection") },
                { name: "missingObject", text: qsTr("Missing object detection") },
                { name: "abandonObject", text: qsTr("Unattended object detection") },
                { name: "crowdDetection", text: qsTr("Crowd detection") }
            ]
            delegate: HoveredCheckBox {
                objectName: "vcaEntry_" + modelData.name
                width: root.width
                height: root.appearance.itemHeight
                eventType: modelData.name
                text: modelData.text
                textColor: root.appearance.textColor
                hoveredColor: root.appearance.hoveredColor
                onHoveredChanged: core.hoverChanged(hovered)
                onClicked: root.clicked()
            }
        }
    }
}
