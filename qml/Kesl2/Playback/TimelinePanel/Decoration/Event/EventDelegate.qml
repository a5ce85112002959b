import QtQuick 2.15
import "../../../../KorvQuick/KvTimeline"
import "../../Controls/EventControl"
import "../DecorationUtil.js" as DecorationUtil

// One (merged) event: a bar over its span in its type's colour with the type's icon on its start;
// an item merged from events of several types is a white bar under a gradient of the event
// colours with the multiple-events icon. The pointer on the bar or the icon tells the timeline
// which types lie there (compHovered), leaving tells it compExited.
BaseDecorationItem {
    id: root

    property var eventType: null
    property var mergeItems: null
    readonly property var types: DecorationUtil.eventTypesOf(eventType, mergeItems)
    readonly property bool multiple: types.length > 1
    readonly property string filterName: types.length > 0 ? EventUtil.filterNameOf(types[0]) : "none"

    height: 8

    function hovered(host, pos) {
        if (hostTml && hostTml.compHovered)
            hostTml.compHovered(types, start, { host: host, pos: pos })
    }
    function exited() {
        if (hostTml && hostTml.compExited)
            hostTml.compExited()
    }

    Rectangle {
        objectName: "eventBar"
        anchors.fill: parent
        radius: 2
        color: root.multiple ? "#ffffff" : EventType.colorMap[root.filterName]
        opacity: root.multiple ? 0.65 : 1
    }
    Rectangle {
        objectName: "eventGradient"
        visible: root.multiple
        anchors.fill: parent
        radius: 2
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.17; color: "#d9000e" }
            GradientStop { position: 0.33; color: "#f97d0e" }
            GradientStop { position: 0.5; color: "#bdc3c7" }
            GradientStop { position: 0.67; color: "#8e44ad" }
            GradientStop { position: 0.83; color: "#f5d76e" }
            GradientStop { position: 1; color: "#89c4f4" }
        }
    }
    MouseArea {
        id: barArea
        objectName: "eventBarArea"
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
        onPositionChanged: root.hovered(barArea, mouse.x)
        onEntered: root.hovered(barArea, mouseX)
        onExited: root.exited()
    }
    Image {
        id: icon
        objectName: "eventIcon"
        x: -width / 2
        y: -height - 1
        visible: source != ""
        // loaded only while the event is shown
        source: !root.visible ? "" : root.multiple ? "../../../../img/timeline/event_multiple.svg"
              : root.filterName === "motion" ? "../../../../img/timeline/event_motion.svg"
              : root.filterName === "cameraDIDO" ? "../../../../img/timeline/event_dido.svg"
              : root.filterName === "pir" ? "../../../../img/timeline/event_pir.svg"
              : root.filterName === "tampering" ? "../../../../img/timeline/event_tampering.svg"
              : root.filterName === "pptz" ? "../../../../img/timeline/event_pptz.svg"
              : root.filterName === "vca" ? "../../../../img/timeline/event_vca.svg" : ""
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.NoButton
            onEntered: root.hovered(icon, icon.width / 2)
            onExited: root.exited()
        }
    }
}
