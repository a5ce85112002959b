import QtQuick 2.15
import QtQuick.Window 2.15
import "Topology"
import "Tooltip"

// The failover mark of a tree row with its explaining tip. The tip is made in the viewer (the
// item it must show above, by default the window's content) right of the icon at its vertical
// middle, when the pointer enters the icon, and goes away when the pointer leaves or after
// autoDisappearInterval.
Item {
    id: root

    property bool takeover: false
    property bool dark: false
    property bool isStation: false
    property int cameraType: 0
    property var viewer: null
    property int autoDisappearInterval: 5000

    implicitWidth: icon.implicitWidth
    implicitHeight: icon.implicitHeight

    FailoverIcon {
        id: icon
        objectName: "failoverIcon"
        anchors.centerIn: parent
        visible: root.takeover
        dark: root.dark
        onShow: core.showTip()
        onHide: core.hideTip()
    }

    onTakeoverChanged: {
        if (!takeover)
            core.hideTip()
    }
    Component.onDestruction: core.hideTip()

    QtObject {
        id: core
        property var tip: null

        function text() {
            if (root.isStation)
                return qsTr("The server is being backed up by a redundant server")
            if (root.cameraType === CameraTypeEnum.externalDevice)
                return qsTr("The DI/DO device is being backing up by a redundant server")
            return qsTr("The camera is being backing up by a redundant server")
        }

        function host() {
            if (root.viewer)
                return root.viewer
            return root.Window.window ? root.Window.window.contentItem : root.parent
        }

        function showTip() {
            hideTip()
            var where = host()
            if (!where)
                return
            var p = icon.mapToItem(where, icon.width, icon.height / 2)
            tip = tipComponent.createObject(where, { arrowX: Math.round(p.x), arrowY: Math.round(p.y),
                                                     text: text() })
            if (tip)
                tip.show()
        }

        function hideTip() {
            if (!tip)
                return
            var t = tip
            tip = null
            t.destroy()
        }
    }

    Component {
        id: tipComponent
        Tooltip {
            id: tipItem
            objectName: "failoverTip"
            z: 1000
            arrowDirection: direct.right
            arrowSpace: 3
            autoDisappearInterval: root.autoDisappearInterval
            onVisibleChanged: {
                if (!visible && core.tip === tipItem)
                    core.hideTip()
            }
        }
    }
}
