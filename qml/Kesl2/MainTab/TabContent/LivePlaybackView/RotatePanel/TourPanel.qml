import QtQuick 2.15
import QtQuick.Window 2.15
import "../../../../KorvQuick/KvButton/KvIconTextButton"
import "."

// The tour panel under the toolbar: the add button, and a tile per tour (a left click starts the
// tour, a right click opens its menu). Without tours it shows the not-found picture.
TourPanelBackground {
    id: root

    property var tourModel: null
    property TourLogic logic: null
    property string selectedTourId: ""
    property var pictureOf: null
    readonly property alias list: list

    signal tourSelected(string tourId)
    signal addClicked()
    signal playTour(string tourId)
    signal editTour(string tourId)
    signal deleteTour(string tourId)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 20

        KvIconTextButton {
            id: add
            objectName: "tourAddButton"
            width: 46
            height: 46
            extraWidth: 0
            extraHeight: 0
            radius: 23
            anchors.verticalCenter: parent.verticalCenter
            visible: !!root.logic && root.logic.mayEdit
            buttonColor: "transparent"
            borderWidth: 1
            borderColor: "#80ffffff"
            pressedColor: "#33000000"
            hoveredColor: "#1affffff"
            iconSource: "../../../../img/btn_add_white.svg"
            tooltip.text: qsTr("Add a camera tour")
            onClicked: root.addClicked()
        }
        Image {
            objectName: "tourNotFound"
            anchors.verticalCenter: parent.verticalCenter
            visible: list.count === 0
            source: "../../../../img/icon_global_not_found_camera_tour.png"
        }
        TourList {
            id: list
            objectName: "tourList"
            anchors.verticalCenter: parent.verticalCenter
            visible: count > 0
            width: Math.max(0, Math.min(count * 110, root.width - 120 - (add.visible ? add.width : 0)))
            model: root.tourModel
            selectedTourId: root.selectedTourId
            pictureOf: root.pictureOf
            onScrolled: menuLoader.active = false
            onTileLeftClicked: {
                if (!root.logic || !root.logic.mayPlay)
                    return
                root.tourSelected(tile.tourId)
                root.playTour(tile.tourId)
            }
            onTileRightClicked: {
                root.tourSelected(tile.tourId)
                if (!root.logic || !root.logic.mayEdit)
                    return
                menuLoader.active = true
                // held in the window: the panel clips what leaves it
                var m = menuLoader.item
                var bounds = root.Window.contentItem ? root.Window.contentItem : root
                var p = tile.mapToItem(bounds, mouseX, mouseY)
                m.parent = bounds
                m.z = 1000
                m.x = Math.max(0, Math.min(p.x, bounds.width - m.width))
                m.y = Math.max(0, Math.min(p.y, bounds.height - m.height))
                m.open()
            }
        }
    }

    Loader {
        id: menuLoader
        active: false
        z: 1000
        sourceComponent: TourItemRightClickMenu {
            onEditClicked: root.editTour(root.selectedTourId)
            onDeleteClicked: root.deleteTour(root.selectedTourId)
            onClosed: Qt.callLater(function () { menuLoader.active = false })
        }
    }
}
