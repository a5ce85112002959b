import QtQuick 2.15
import "../../fonts"
import "../Button"
import "../Tooltip"
import "../NAS"
import "../NAS/VolumeRules.js" as Rules
import "../../js/bytesToString.js" as Size

// The storage overview of a settings page: the volumes in use as tiles (a tooltip tells each one's
// space), the button that adds storage and, while recording, the recycle options. "backup" allows
// one volume only.
Item {
    id: root

    property var volumeModel: null
    readonly property int tilesPerRow: Math.max(1, Math.floor(width / 120))
    readonly property int tileRows: Math.ceil(tiles.count / tilesPerRow)
    readonly property alias volumeTip: volumeTip

    signal clickNewStorage()
    signal clickRecycleOptions()
    signal removeVolumeClicked(int index)

    function showStorageTip() { requiredTip.show() }
    function hideStorageTip() { requiredTip.hide() }

    // The tooltip lines of a volume (sizes in kilobytes).
    function tipText(rootPath, sizeKB, availableKB) {
        var size = Rules.kilobytes(sizeKB)
        var avail = Rules.kilobytes(availableKB)
        return [String(rootPath), "",
                qsTr("Total: %1").arg(Size.bytesToString(size * 1024)),
                qsTr("Used: %1").arg(Size.bytesToString(Math.max(0, size - avail) * 1024)),
                qsTr("Remaining: %1").arg(Size.bytesToString(avail * 1024))].join("\n")
    }

    state: "recording"
    states: [
        State { name: "recording" },
        State { name: "backup" }
    ]

    Text {
        id: label
        objectName: "storageLabel"
        text: qsTr("Storage")
        color: "white"
        font.family: RobotoRegular.name
        font.pixelSize: 16
    }
    Row {
        id: buttons
        anchors.top: label.bottom
        anchors.topMargin: 10
        spacing: 10
        TextButton {
            id: newStorage
            objectName: "btnNewStorage"
            minWidth: 120
            text: qsTr("New storage")
            enabled: root.state !== "backup" || tiles.count === 0
            onClicked: {
                root.hideStorageTip()
                root.clickNewStorage()
            }
        }
        TextButton {
            objectName: "btnRecycleOptions"
            minWidth: 120
            text: qsTr("Recycle Options")
            visible: root.state === "recording"
            onClicked: root.clickRecycleOptions()
        }
    }
    LightWarningTip {
        id: requiredTip
        objectName: "storageRequiredTip"
        arrowX: buttons.x + newStorage.width
        arrowY: buttons.y + newStorage.height / 2
        enableAutoDisappear: false
        text: qsTr("Required")
        z: 5
    }

    Grid {
        id: grid
        objectName: "storageTiles"
        anchors.top: buttons.bottom
        anchors.topMargin: 20
        width: root.width
        columns: root.tilesPerRow
        Repeater {
            id: tiles
            model: root.volumeModel
            VolumeDelegate {
                id: tile
                objectName: "storageTile" + index
                rootPath: model.rootPathRole !== undefined ? String(model.rootPathRole) : ""
                sizeKB: model.sizeRole
                availableKB: model.availableSizeRole
                isNAS: !!model.isNASRole
                isRecover: !!model.isRecoverRole
                onRemoveButtonClicked: root.removeVolumeClicked(index)
                onTileEntered: volumeTip.showFor(tile, root.tipText(model.rootPathRole, model.sizeRole,
                                                                     model.availableSizeRole))
                onTileExited: volumeTip.hideFor(tile)
                Component.onDestruction: volumeTip.hideFor(tile)
            }
        }
    }

    Tooltip {
        id: volumeTip
        objectName: "storageVolumeTip"
        property Item owner: null
        visible: false
        z: 10
        maxPanelWidth: 260
        enableAutoDisappear: false
        arrowDirection: direct.down
        function showFor(tile, text) {
            owner = tile
            volumeTip.text = text
            var p = tile.mapToItem(root, tile.width / 2, 12)
            arrowX = p.x
            arrowY = p.y
            show()
        }
        function hideFor(tile) {
            if (owner === tile) {
                owner = null
                hide()
            }
        }
    }
}
