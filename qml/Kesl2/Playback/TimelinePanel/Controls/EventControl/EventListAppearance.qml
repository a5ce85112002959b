import QtQuick 2.15

// The dark look of the event list: the pop-up of the timeline's event filter button.
QtObject {
    property color bgColor: "#101010"
    property color textColor: "#ffffff"
    property color lineColor: "#484a4c"
    property color hoveredColor: "#1affffff"
    property int itemHeight: 40
    property int margin: 20
    property url clickNextImage: "../../../../img/btn_global_next_30.svg"
    property url backButtonkImage: "../../../../img/btn_settings_back.svg"
    // the all-events entry's picture, drawn to show on the list's background
    property url allEventsImage: "../../../../img/icon_timeline_event_multiple.svg"
}
