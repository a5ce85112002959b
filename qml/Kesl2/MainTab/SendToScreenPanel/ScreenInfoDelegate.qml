import QtQuick 2.15
import "../../Common/ScreenViewer"
import ".."

// One screen's box of the send-to-screen map: a drop target for dragged tabs that shows, on the
// real screen, which screen it stands for while a tab hovers over it.
BaseScreenDelegate {
    id: root

    property var panel: null
    property string dragKey: ""
    property int screenType: MainTabType.none
    readonly property bool containsDrag: dropArea.containsDrag

    // One drag icon per type that has one; other types show none.
    function iconOf(type) {
        switch (type) {
        case MainTabType.live: return "../../img/icon_drag_live.svg"
        case MainTabType.playback: return "../../img/icon_drag_playback.svg"
        case MainTabType.setting: return "../../img/icon_drag_setting.svg"
        case MainTabType.emap: return "../../img/icon_drag_emap.svg"
        case MainTabType.alarm: return "../../img/icon_drag_alarm.svg"
        case MainTabType.dataIntegrator: return "../../img/icon_drag_data_integrator.svg"
        case MainTabType.logSearch: return "../../img/icon_drag_log_search.svg"
        case MainTabType.alarmSearch: return "../../img/icon_drag_alarm_search.svg"
        case MainTabType.dashboard: return "../../img/icon_drag_dashboard.svg"
        case MainTabType.eventSearch: return "../../img/icon_drag_event_search.svg"
        }
        return ""
    }

    borderSize: dropArea.containsDrag ? 2 : 0

    Image {
        objectName: "screenTypeIcon"
        anchors.centerIn: parent
        width: 20; height: 20
        sourceSize: Qt.size(20, 20)
        source: root.iconOf(root.screenType)
        visible: source != ""
    }

    DropArea {
        id: dropArea
        anchors.fill: parent
        keys: [root.dragKey]
        onEntered: if (root.panel) root.panel.showScreenIdentity(root.screenIndex)
        onExited: if (root.panel) root.panel.hideScreenIdentity()
        onDropped: {
            if (root.panel) {
                root.panel.hideScreenIdentity()
                root.panel.dropped(root.screenIndex, drop.source)
            }
            drop.accept()
        }
    }
}
