import QtQuick 2.15
import "../../fonts"
import "../Button"
import "../Tooltip"
import "VolumeRules.js" as Rules
import "."

// The server's volumes as toggle buttons. A volume without more than 5 GB free cannot stay
// selected (a tip above it says why); with defaultSelection the buttons start selected when they
// have the space and are either the only volume or not the system volume.
Item {
    id: root

    property var volumeModel: null
    property var recordingGroupModel: null
    property bool defaultSelection: false
    readonly property int totalVolumeAmount: buttons.count
    readonly property alias selectedVolumeAmount: core.selected
    readonly property alias warningVisible: tip.visible

    // any click on a volume
    signal manualRevised()

    function shownPathAt(index) {
        var v = volumeModel.get(index)
        return Rules.shownPath(v.rootPathRole, recordingGroupModel)
    }
    function _groupPathSet() {
        var set = {}
        Rules.groupPaths(recordingGroupModel).forEach(function (g) { set[g.path] = true })
        return set
    }
    // Selects exactly the volumes a recording group records on.
    function selectVolumeInRecGroup() {
        var set = _groupPathSet()
        for (var i = 0; i < buttons.count; ++i)
            buttons.itemAt(i).checked = set.hasOwnProperty(shownPathAt(i))
    }
    // The selected volumes no recording group uses yet.
    function getUnusedVolumeIdx() {
        var set = _groupPathSet()
        var out = []
        for (var i = 0; i < buttons.count; ++i) {
            if (buttons.itemAt(i).checked && !set.hasOwnProperty(shownPathAt(i)))
                out.push(i)
        }
        return out
    }
    // For every group path that names an unselected volume: {groupID, path}, groups in order.
    function getRemoveVolumeInfo() {
        var unselected = {}
        for (var i = 0; i < buttons.count; ++i) {
            if (!buttons.itemAt(i).checked)
                unselected[shownPathAt(i)] = true
        }
        return Rules.groupPaths(recordingGroupModel).filter(function (g) {
            return unselected.hasOwnProperty(g.path)
        })
    }
    function setDefaultSelection(on) {
        defaultSelection = on
        if (!on)
            return
        for (var i = 0; i < buttons.count; ++i)
            buttons.itemAt(i).checked = core.defaultFor(i)
    }

    implicitHeight: flow.height

    QtObject {
        id: core
        property int selected: 0

        function recount() {
            var n = 0
            for (var i = 0; i < buttons.count; ++i) {
                var b = buttons.itemAt(i)
                if (b && b.checked && !b.leaving)
                    ++n
            }
            selected = n
        }
        function defaultFor(index) {
            var v = root.volumeModel.get(index)
            return Rules.hasEnoughSpace(v.availableSizeRole)
                   && (NASUtil.rowCount(root.volumeModel) === 1 || !v.isSystemRole)
        }
    }

    Flow {
    id: flow
    width: root.width
    spacing: 10

    Repeater {
        id: buttons
        model: root.volumeModel
        onItemRemoved: core.recount()

        ToggleButton {
            id: button
            objectName: "volumeButton" + index
            property bool leaving: false
            readonly property string shownPath: Rules.shownPath(model.rootPathRole, root.recordingGroupModel)
            readonly property bool enoughSpace: Rules.hasEnoughSpace(model.availableSizeRole)

            width: 150
            height: 60
            buttonColor: checked ? "#3a4d5c" : "#34393d"
            tooltip.text: shownPath
            onCheckedChanged: core.recount()
            Component.onDestruction: {
                leaving = true
                core.recount()
            }
            Component.onCompleted: {
                if (root.defaultSelection)
                    checked = core.defaultFor(index)
            }
            onClicked: {
                root.manualRevised()
                tip.hide()
                if (checked && !enoughSpace) {
                    checked = false
                    tip.showAt(button)
                }
            }

            DiskIcon {
                objectName: "volumeDisk"
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                sizeKB: model.sizeRole
                availableKB: model.availableSizeRole
                isNAS: !!model.isNASRole
            }
            Text {
                objectName: "volumePath"
                x: 66
                width: parent.width - x - 24
                anchors.verticalCenter: parent.verticalCenter
                text: button.shownPath
                color: "#e6e6e6"
                elide: Text.ElideMiddle
                textFormat: Text.PlainText
                font.family: RobotoRegular.name
                font.pixelSize: 13
            }
            Image {
                objectName: "volumeTick"
                anchors.right: parent.right
                anchors.rightMargin: 4
                y: 4
                width: 18
                height: 18
                sourceSize: Qt.size(18, 18)
                source: "../../img/storage/icon_selected.svg"
                visible: button.checked
            }
        }
    }

    }

    Tooltip {
        id: tip
        objectName: "volumeSpaceTip"
        visible: false
        z: 10
        maxPanelWidth: 320
        arrowDirection: direct.up
        text: qsTr("Not enough free disk space for recording storage.\nMinimum 5G disk space is required")
        function showAt(button) {
            arrowX = button.x + button.width / 2
            arrowY = button.y
            show()
        }
    }
}
