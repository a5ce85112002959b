import QtQuick 2.15
import QtQuick.Controls 2.15
import "../ViewCellFisheyeWidget/FisheyeData.js" as FisheyeData
import "DisplayModes.js" as DisplayModes
import "../PopupPlacement.js" as PopupPlacement

// The pop-up of display modes under a dewarping cell's mode button, kept inside the visual boundary. Choosing
// another mode asks for it and closes; so do a press outside it and its button, the program losing
// the focus, and idleInterval without the pointer on it.
Popup {
    id: root
    objectName: kind + "LayoutPanel"

    property string kind: "fisheye"
    property string layoutName: ""
    property int mountType: FisheyeData.mountType.ceiling
    property Item boundary: null
    property int idleInterval: 6000
    // Modes under the pointer (their own hover hides it from the pop-up's).
    property int hoveredModes: 0

    signal setLayoutScheme(string name, int cellNum, var cellRect, int originalIdx, bool isPanorama, bool isLinked)

    width: 184
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
    focus: true

    // Under the button, moved to stay inside the boundary.
    function place() {
        var button = parent
        if (!button)
            return
        var want = PopupPlacement.inside(button, boundary, Qt.point(0, button.height), width, height)
        x = want.x
        y = want.y
    }

    function choose(name) {
        var mode = DisplayModes.layout(kind, name)
        if (mode && name !== layoutName) {
            var s = DisplayModes.scheme(kind, mode)
            setLayoutScheme(name, s[0], s[1], s[2], s[3], s[4])
        }
        close()
    }

    onAboutToShow: {
        core.built = true
        hoveredModes = 0
        place()
    }
    onHeightChanged: if (visible) place()

    background: Rectangle {
        color: "#121314"
        opacity: 0.95
    }

    // Margins 25 and 30 around the groups; the pointer anywhere on it keeps it open. The groups are
    // made when the pop-up first shows: every dewarping cell has one, and most are never opened.
    contentItem: Item {
        implicitHeight: (groups.item ? groups.item.height : 0) + 60
        HoverHandler { id: hover }
        Loader {
            id: groups
            x: 25
            y: 30
            width: parent.width - 50
            active: core.built
            sourceComponent: Column {
                spacing: 16
                Repeater {
                    model: DisplayModeModel { kind: root.kind; mountType: root.mountType }
                    delegate: DisplayModeGroupDelegate {
                        kind: root.kind
                        width: groups.width
                        groupName: nameRole
                        modes: childModelRole
                        currentName: root.layoutName
                        onChosen: root.choose(name)
                        onModeHovered: root.hoveredModes = Math.max(0, root.hoveredModes + (on ? 1 : -1))
                    }
                }
            }
        }
    }

    QtObject {
        id: core
        property bool built: false
    }

    Timer {
        objectName: root.kind + "PanelIdle"
        interval: root.idleInterval
        running: root.opened && !hover.hovered && root.hoveredModes === 0
        onTriggered: root.close()
    }

    Connections {
        target: Qt.application
        function onStateChanged() {
            if (Qt.application.state !== Qt.ApplicationActive)
                root.close()
        }
    }
}
