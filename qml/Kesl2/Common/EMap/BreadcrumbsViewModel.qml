import QtQuick 2.15

// The trail of areas opened in a map browser: a list of {mapid, name} whose first crumb is the top
// ({mapid "", name "All Maps"}). Clicking crumb i drops the crumbs after it and reports the crumb;
// clicking the last one changes nothing.
//
//   All Maps > Campus > North Building      clickCrumb(1) -> All Maps > Campus, crumbClicked("/Campus")
QtObject {
    id: vm

    property ListModel crumbs: ListModel {}
    readonly property int count: crumbs.count
    // The map id of the crumb added or clicked last.
    property string currentAreaMapId: ""

    signal crumbClicked(string mapId)
    signal beforeCrumbClicked()

    function clear() {
        crumbs.clear()
        crumbs.append({ mapid: "", name: qsTr("All Maps") })
        currentAreaMapId = ""
    }
    function addBreadcrumb(data) {
        crumbs.append({ mapid: String(data.mapid), name: String(data.name) })
        currentAreaMapId = String(data.mapid)
    }
    function clickCrumb(i) {
        if (i < 0 || i >= count - 1)
            return
        beforeCrumbClicked()
        crumbs.remove(i + 1, count - i - 1)
        currentAreaMapId = crumbs.get(i).mapid
        crumbClicked(currentAreaMapId)
    }
    // The crumb before the last (one area up).
    function clickLastCrumb() { clickCrumb(count - 2) }
    function clickFirstCrumb() { clickCrumb(0) }
    // The crumb of that id; the first one when the trail does not hold it.
    function clickCrumbById(mapId) {
        for (var i = 0; i < count; ++i) {
            if (crumbs.get(i).mapid === mapId) {
                clickCrumb(i)
                return
            }
        }
        clickCrumb(0)
    }
    function getLastData() {
        var last = crumbs.get(count - 1)
        return { mapid: last.mapid, name: last.name }
    }

    Component.onCompleted: clear()
}
