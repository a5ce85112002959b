import QtQuick 2.15
import "../../../../Common/Button"
import "."

// The general page of the event list: "Highlight all events on timeline", then one entry per
// kind. The first click on a kind while all are highlighted shows that kind alone; checking every
// kind checks the all-events entry again. Its list is "none" followed by the checked kinds.
Item {
    id: root

    property QtObject appearance: EventListAppearance {}
    // the page's own hover does not see the pointer over an entry (the entry takes it): the entries
    // count themselves in
    readonly property bool containsMouse: core.hoveredEntries > 0
    readonly property real contentHeight: column.height

    signal clicked()
    signal showVcaTypeList()

    readonly property var kinds: [
        { name: EventType.filter.motion, text: qsTr("Motion detection") },
        { name: EventType.filter.cameraDIDO, text: qsTr("Camera DI/DO") },
        { name: EventType.filter.vca, text: qsTr("VCA") },
        { name: EventType.filter.pir, text: qsTr("PIR") },
        { name: EventType.filter.tampering, text: qsTr("Tampering") },
        { name: EventType.filter.pptz, text: qsTr("PPTZ") }
    ]

    function entries() {
        var out = []
        for (var i = 0; i < repeater.count; ++i)
            out.push(repeater.itemAt(i))
        return out
    }
    function everyChecked() { return entries().every(function (e) { return e && e.checked }) }
    function setAll(on) {
        entries().forEach(function (e) { if (e) e.checked = on })
        allEvents.checked = on
    }
    function setup(list) {
        var names = Array.isArray(list) ? list : []
        entries().forEach(function (e) { if (e) e.checked = names.indexOf(e.eventType) >= 0 })
        allEvents.checked = everyChecked()
    }
    function getEventTypeList() {
        var out = ["none"]
        entries().forEach(function (e) { if (e && e.checked) out.push(e.eventType) })
        return out
    }
    function toggle(entry) {
        if (allEvents.checked)
            setAll(false)
        entry.checked = !entry.checked
        allEvents.checked = everyChecked()
        clicked()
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

        EventItem {
            id: allEvents
            objectName: "allEventsEntry"
            width: root.width
            height: root.appearance.itemHeight
            checked: true
            showMark: false
            eventType: "all"
            eventString: qsTr("Highlight all events on timeline")
            imgSource: root.appearance.allEventsImage
            textColor: root.appearance.textColor
            hoveredColor: root.appearance.hoveredColor
            onHoveredChanged: core.hoverChanged(hovered)
            onClicked: {
                root.setAll(!checked)
                root.clicked()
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
            model: root.kinds
            delegate: EventItem {
                id: entry
                objectName: "eventEntry_" + modelData.name
                width: root.width
                height: root.appearance.itemHeight
                checked: true
                eventType: modelData.name
                eventString: modelData.text
                markColor: EventType.colorMap[modelData.name]
                textColor: root.appearance.textColor
                hoveredColor: root.appearance.hoveredColor
                onClicked: root.toggle(entry)
                onHoveredChanged: core.hoverChanged(hovered)

                IconTextButton {
                    objectName: visible ? "vcaNextButton" : ""
                    visible: modelData.name === EventType.filter.vca
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 30
                    height: 30
                    extraWidth: 0
                    extraHeight: 0
                    buttonColor: "transparent"
                    activeFocusOnPress: false
                    iconSource: root.appearance.clickNextImage
                    iconSourceSize: Qt.size(20, 20)
                    onHoveredChanged: core.hoverChanged(hovered)
                    onClicked: root.showVcaTypeList()
                }
            }
        }
    }
}
