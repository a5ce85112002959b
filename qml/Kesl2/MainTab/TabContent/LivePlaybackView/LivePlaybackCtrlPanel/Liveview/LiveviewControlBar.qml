import QtQuick 2.15
import KExtension.Preferences 1.0
import "../../../../../Common/UserPermission"
import ".."
import "."

// The tab bar of the live side: "Sources" always, "View", "E-Map" and "DI/DO" by the user's rights;
// the tabs share the width; a 2 px bar under the chosen tab moves to it in 200 ms.
Item {
    id: root

    property int type: LiveviewControlType.deviceGroup
    property bool isPlaybackOnly: false
    property int unreadViewNum: 0
    readonly property bool viewVisible: UserPermission.hasViewOperation && UserPermission.hasLive
    readonly property bool emapVisible: UserPermission.hasEMapOperation
    readonly property bool didoVisible: UserPermission.hasDiDoOperation
    readonly property var visibleTypes: {
        var t = [LiveviewControlType.deviceGroup]
        if (viewVisible)
            t.push(LiveviewControlType.viewManagement)
        if (emapVisible)
            t.push(LiveviewControlType.eMapManagement)
        if (didoVisible)
            t.push(LiveviewControlType.ioDevGroup)
        return t
    }
    readonly property real tabWidth: width / visibleTypes.length
    readonly property color globalColor: (Preferences.settings.style && Preferences.settings.style.common
                                          && Preferences.settings.style.common.globalColor) || "#3498db"

    height: 50
    state: type === LiveviewControlType.viewManagement ? "viewManagementControlType"
         : type === LiveviewControlType.eMapManagement ? "eMapManagementControlType"
         : type === LiveviewControlType.ioDevGroup ? "ioDevGroupControlType" : "deviceGroupControlType"
    states: [
        State { name: "deviceGroupControlType" },
        State { name: "viewManagementControlType" },
        State { name: "eMapManagementControlType" },
        State { name: "ioDevGroupControlType" }
    ]

    function tabX(t) {
        var i = visibleTypes.indexOf(t)
        return i < 0 ? 0 : i * tabWidth
    }
    // A hidden tab's section is not offered: the bar goes back to the sources.
    onVisibleTypesChanged: if (visibleTypes.indexOf(type) < 0) type = LiveviewControlType.deviceGroup

    ViewManagementButton {
        objectName: "liveviewTabSources"
        x: root.tabX(LiveviewControlType.deviceGroup)
        width: root.tabWidth
        height: root.height
        text: qsTr("Sources")
        selected: root.type === LiveviewControlType.deviceGroup
        onClicked: root.type = LiveviewControlType.deviceGroup
    }
    ViewManagementButton {
        objectName: "liveviewTabView"
        x: root.tabX(LiveviewControlType.viewManagement)
        width: root.tabWidth
        height: root.height
        visible: root.viewVisible
        enabled: root.viewVisible
        text: qsTr("View")
        unreadViewNum: root.unreadViewNum
        selected: root.type === LiveviewControlType.viewManagement
        onClicked: root.type = LiveviewControlType.viewManagement
    }
    ViewManagementButton {
        objectName: "liveviewTabEMap"
        x: root.tabX(LiveviewControlType.eMapManagement)
        width: root.tabWidth
        height: root.height
        visible: root.emapVisible
        text: qsTr("E-Map")
        selected: root.type === LiveviewControlType.eMapManagement
        onClicked: root.type = LiveviewControlType.eMapManagement
    }
    ViewManagementButton {
        objectName: "liveviewTabDiDo"
        x: root.tabX(LiveviewControlType.ioDevGroup)
        width: root.tabWidth
        height: root.height
        visible: root.didoVisible
        text: qsTr("DI/DO")
        selected: root.type === LiveviewControlType.ioDevGroup
        onClicked: root.type = LiveviewControlType.ioDevGroup
    }
    Rectangle {
        objectName: "liveviewTabHighlight"
        x: root.tabX(root.type)
        y: root.height - height
        width: root.tabWidth
        height: 2
        color: root.globalColor
        Behavior on x { NumberAnimation { duration: 200 } }
    }
}
