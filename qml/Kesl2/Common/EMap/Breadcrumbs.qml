import QtQuick 2.15
import "."

// The trail of a map browser: the home icon (the first crumb) and one crumb per opened area.
//
//   Breadcrumbs { onCrumbClicked: grid.showArea(mapId) }
Item {
    id: root

    readonly property int count: vm.count
    readonly property string currentAreaMapId: vm.currentAreaMapId
    readonly property alias crumbs: vm.crumbs

    signal crumbClicked(string mapId)
    signal beforeCrumbClicked()

    function addBreadcrumb(data) { vm.addBreadcrumb(data) }
    function clickCrumb(i) { vm.clickCrumb(i) }
    function clickLastCrumb() { vm.clickLastCrumb() }
    function clickFirstCrumb() { vm.clickFirstCrumb() }
    function clickCrumbById(mapId) { vm.clickCrumbById(mapId) }
    function clear() { vm.clear() }
    function getLastData() { return vm.getLastData() }

    width: trail.width
    height: 30

    BreadcrumbsViewModel {
        id: vm
        onCrumbClicked: root.crumbClicked(mapId)
        onBeforeCrumbClicked: root.beforeCrumbClicked()
    }

    Row {
        id: trail
        height: parent.height
        spacing: 6
        Image {
            objectName: "crumbHome"
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            source: "../../img/icon_emap_home.svg"
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: vm.clickFirstCrumb()
            }
        }
        Repeater {
            objectName: "crumbRepeater"
            model: vm.crumbs
            Crumb {
                objectName: "crumb" + index
                text: model.name
                isLast: index === vm.count - 1
                onClicked: vm.clickCrumb(index)
            }
        }
    }
}
