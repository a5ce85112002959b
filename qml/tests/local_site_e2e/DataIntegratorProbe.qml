import QtQuick 2.15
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

    // what the last turn saw of the point to click next
    property string lastPoint: ""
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
                var group = ProbeItems.findInWindow(probe, "toolbarGroup_applications_button")
                if (ProbeItems.reportSteady(probe, "data group", group))
                    probe.step = 1
            } else if (probe.step === 1) {
                var groupButton = ProbeItems.findInWindow(probe, "toolbarGroup_applications")
                var list = groupButton ? groupButton.selectionList : null
                var entry = ProbeItems.findInWindow(probe, "groupItem_Data brennix")
                if (list && list.opened && ProbeItems.reportSteady(probe, "data entry", entry))
                    probe.step = 2
            } else if (probe.step === 2) {
                probe.tab = ProbeItems.findView(ProbeItems.windowRoot(probe), "dataIntegratorView",
                                                function (v) { return v.width > 0 })
                var field = probe.inTab("fieldComboBox")
                if (field && field.dropList.model.count > 1 && ProbeItems.reportSteady(probe, "data field", field))
                    probe.step = 3
            } else if (probe.step === 3) {
                var box = probe.inTab("fieldComboBox")
                var row = box.opened ? box.dropList.listInfo.itemAtIndex(1) : null
                if (row && ProbeItems.reportSteady(probe, "data camera field", row))
                    probe.step = 4
            } else if (probe.step === 4) {
                var chosen = probe.inTab("fieldComboBox")
                var tags = probe.inTab("dataCriteriaTagBox")
                if (chosen.getSelectedField() === "camera" && !chosen.opened
                        && ProbeItems.reportSteady(probe, "data tags", tags))
                    probe.step = 5
            } else if (probe.step === 5) {
                var tagBox = probe.inTab("dataCriteriaTagBox")
                var search = probe.inTab("dataSearchButton")
                if (tagBox.count > 0 && search && search.enabled && ProbeItems.reportSteady(probe, "data search", search))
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
                if (ProbeItems.reportSteady(probe, "data found rows=" + plates.join(";") + " row", first,
                                            Math.min(first.width / 2, 120)))
                    probe.step = 7
            } else if (probe.step === 7) {
                var panel = probe.inTab("dataDetailPanel")
                var snapshot = probe.inTab("dataSnapshotCover")
                var play = probe.inTab("dataSnapshotPlayButton")
                var name = probe.inTab("dataCameraName")
                // the play button shows while the pointer is over the record's snapshot
                if (panel && panel.visible && panel.width > 0 && snapshot && snapshot.logic.state === "image"
                        && ProbeItems.reportSteadyOnHover(probe, "data detail camera=" + (name ? name.text : "") + " play",
                                                          play, snapshot))
                    probe.step = 8
            } else if (probe.step === 8) {
                var cover = probe.inTab("dataSnapshotCover")
                var cell = probe.inTab("dataDetailViewCell")
                if (cell && (!cover || !cover.visible) && ProbeItems.reportSteady(probe, "data played centre", cell)) {
                    probe.step = 9
                    stop()
                }
            }
        }
    }
}
