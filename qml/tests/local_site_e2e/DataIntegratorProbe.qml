import QtQuick 2.15
import QtQuick.Window 2.15
import "ProbeItems.js" as ProbeItems

// The data integration tab of the program against the site. The probe reports where the toolbar's
// applications group is, then its "Data brennix" entry, then the first criterion's field box and its
// "camera" entry, the criterion's tag box and the search button, for the test's clicks and typing;
// once the search found, the plates listed and where the first row is; once the detail panel shows,
// its camera and, once the record's snapshot shows, its play button; after the play, where the panel's tile is.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    property var tab: null
    property int step: 0

    function find(name) { return ProbeItems.find(probe.Window.contentItem, name) }
    function findTab(item) {
        if (!item)
            return null
        if (String(item.objectName).indexOf("dataIntegratorView") === 0 && item.visible && item.width > 0)
            return item
        for (var i = 0; i < item.children.length; ++i) {
            var found = findTab(item.children[i])
            if (found)
                return found
        }
        return null
    }
    function windowPoint(item, x, y) {
        var p = item.mapToItem(null, x === undefined ? item.width / 2 : x, y === undefined ? item.height / 2 : y)
        return Math.round(p.x) + "," + Math.round(p.y)
    }
    property string lastPoint: ""
    function reportSteady(line, point) {
        if (point !== lastPoint) {
            lastPoint = point
            return false
        }
        lastPoint = ""
        probe.report(line + " at=" + point)
        return true
    }
    function inTab(name) { return probe.tab ? ProbeItems.find(probe.tab, name) : null }

    Timer {
        running: true
        interval: 200
        repeat: true
        property int left: 900
        onTriggered: {
            if (--left <= 0) {
                stop()
                probe.report("data stuck step=" + probe.step)
                return
            }
            if (probe.step === 0) {
                var group = probe.find("toolbarGroup_applications_button")
                if (group && group.visible && group.width > 0 && probe.reportSteady("data group", probe.windowPoint(group)))
                    probe.step = 1
            } else if (probe.step === 1) {
                var groupButton = probe.find("toolbarGroup_applications")
                var list = groupButton ? groupButton.selectionList : null
                var entry = probe.find("groupItem_Data brennix")
                if (list && list.opened && entry && entry.visible && entry.width > 0
                        && probe.reportSteady("data entry", probe.windowPoint(entry)))
                    probe.step = 2
            } else if (probe.step === 2) {
                probe.tab = probe.findTab(probe.Window.contentItem)
                var field = probe.inTab("fieldComboBox")
                if (field && field.visible && field.width > 0 && field.dropList.model.count > 1
                        && probe.reportSteady("data field", probe.windowPoint(field)))
                    probe.step = 3
            } else if (probe.step === 3) {
                var box = probe.inTab("fieldComboBox")
                var row = box.opened ? box.dropList.listInfo.itemAtIndex(1) : null
                if (row && row.visible && row.height > 0 && probe.reportSteady("data camera field", probe.windowPoint(row)))
                    probe.step = 4
            } else if (probe.step === 4) {
                var chosen = probe.inTab("fieldComboBox")
                var tags = probe.inTab("dataCriteriaTagBox")
                if (chosen.getSelectedField() === "camera" && !chosen.opened && tags && tags.visible
                        && probe.reportSteady("data tags", probe.windowPoint(tags)))
                    probe.step = 5
            } else if (probe.step === 5) {
                var tagBox = probe.inTab("dataCriteriaTagBox")
                var search = probe.inTab("dataSearchButton")
                if (tagBox.count > 0 && search && search.visible && search.enabled
                        && probe.reportSteady("data search", probe.windowPoint(search)))
                    probe.step = 6
            } else if (probe.step === 6) {
                var table = probe.inTab("dataIntegratorResultTable")
                if (!table || !table.visible || !table.model || table.model.rowCount() === 0)
                    return
                var first = table.__listView ? table.__listView.itemAtIndex(0) : null
                if (!first || first.height === 0)
                    return
                var plates = []
                for (var i = 0; i < table.model.rowCount(); ++i)
                    plates.push(table.model.getValue(i, "camera") + ":" + table.model.getValue(i, "plate"))
                if (probe.reportSteady("data found rows=" + plates.join(";") + " row",
                                       probe.windowPoint(first, Math.min(first.width / 2, 120))))
                    probe.step = 7
            } else if (probe.step === 7) {
                var panel = probe.inTab("dataDetailPanel")
                var snapshot = probe.inTab("dataSnapshotCover")
                var play = probe.inTab("dataSnapshotPlayButton")
                var name = probe.inTab("dataCameraName")
                // the play button shows while the pointer is over the record's snapshot
                if (panel && panel.visible && panel.width > 0 && snapshot && snapshot.visible
                        && snapshot.logic.state === "image" && play && play.width > 0
                        && probe.reportSteady("data detail camera=" + (name ? name.text : "") + " play",
                                              probe.windowPoint(play)))
                    probe.step = 8
            } else if (probe.step === 8) {
                var cover = probe.inTab("dataSnapshotCover")
                var cell = probe.inTab("dataDetailViewCell")
                if (cell && cell.visible && cell.width > 0 && (!cover || !cover.visible)
                        && probe.reportSteady("data played centre", probe.windowPoint(cell))) {
                    probe.step = 9
                    stop()
                }
            }
        }
    }
}
