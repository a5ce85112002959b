import QtQuick 2.15

// The light look of the event list: the list beside the timeline's right-click menu.
EventListAppearance {
    bgColor: "#f6f6f6"
    textColor: "#616161"
    lineColor: "#1a000000"
    hoveredColor: "#0f000000"
    itemHeight: 30
    margin: 15
    clickNextImage: "../../../../img/right_click_submenu.png"
    backButtonkImage: "../../../../img/btn_settings_back_dark_small.svg"
    allEventsImage: "../../../../img/icon_timeline_event_multiple_dark.svg"
}
