import QtQuick 2.15
import QtQuick.Window 2.15
import "qrc:/Kesl2/Playback/TimelinePanel"
import "ProbeItems.js" as ProbeItems

// The timeline panel's decorations, range selection, right-click menu and event filter in the
// program's window: the layers the timeline makes, the export range
// opened at the play head and stretched past six hours, the menu with its light event list, and the
// filter button's dark pop-up. It reports what each shows.
Item {
    id: probe
    signal report(string line)
    width: 1032
    height: 460

    TimelinePanel {
        id: panel
        anchors.bottom: parent.bottom
        width: probe.width
        height: 100
        qryCameraRecInfo: [{ nodeIDs: ["C_1"], path: "" }]
    }

    function find(item, name) { return ProbeItems.find(item, name) }
    function flag(b) { return b ? 1 : 0 }

    // on a later turn: the plug-in listens once the document is made; the timeline has its width
    Timer {
        running: true
        interval: 100
        onTriggered: probe.layersAndRange()
    }
    // the list and the pop-up answer on later turns
    Timer { id: menuStep; interval: 50; onTriggered: probe.menuAndFilter() }

    function layersAndRange() {
        panel.setPlayState(TimelineStatus.pause)
        panel.tickTock(Date.parse("2024-05-01T10:07:30Z"))
        var tl = find(panel, "timeline")
        report("decorations layers interval=" + flag(find(tl, "intervalLayer")) + " bookmark="
               + flag(find(tl, "bookmarkLayer")) + " event=" + flag(find(tl, "eventLayer")) + " range="
               + flag(find(tl, "rangeLayer")))
        var d = find(panel, "timelineDecorations")
        find(panel, "exportControls").gotoExportMode()
        var r = d.currentRange
        report("decorations range kind=" + d.rangeKind + " shown=" + flag(r && r.visible) + " end="
               + d.selectedRangeEnd + " span=" + Math.round((d.selectedRangeEnd - d.selectedRangeStart) / 1000))
        r.setAttachBoundary(d.selectedRangeEnd - 6 * 3600000 - 1000, d.selectedRangeEnd)
        var text = find(r, "rangeInvalidText")
        report("decorations range over six hours invalid=" + flag(r.invalid) + " text=" + flag(text.visible)
               + " '" + text.text + "' controls=" + flag(find(panel, "timelineControls").invalidExport))
        panel.closeExport()
        report("decorations range closed selecting=" + flag(d.isRangeSelecting) + " at=" + panel.indicatorTimestamp)
        var menu = find(panel, "timelineMenu")
        menu.openOn(panel, Qt.point(panel.width - 10, panel.height - 10))
        var options = menu.optionMenu
        var texts = []
        for (var i = 0; i < options.menuModel.length; ++i)
            texts.push(options.menuModel[i].text)
        report("decorations menu shown=" + flag(menu.opened && options.visible) + " inside="
               + flag(options.x >= 0 && options.x + options.width <= panel.width && options.y >= 0
                      && options.y + options.height <= panel.height) + " options=" + texts.join(","))
        menu.openList()
        menuStep.start()
    }
    function menuAndFilter() {
        var menu = find(panel, "timelineMenu")
        var list = menu.eventList, options = menu.optionMenu
        report("decorations list shown=" + flag(list.visible) + " side=" + (list.x >= options.x + options.width ? "right" : "left")
               + " bottom=" + flag(list.y + list.height === options.y + options.height) + " colour=" + list.color)
        find(list, "eventEntry_motion").clicked()
        report("decorations list chose " + find(panel, "timelineControls").getEventTypeList().slice(0, 2).join(","))
        menu.close()
        var control = find(panel, "eventFilter")
        find(control, "eventFilterButton").checked = true
        var popup = control.popup
        var corner = control.mapToItem(popup.parent, control.width, 0)
        report("decorations filter popup shown=" + flag(control.opened && popup.visible) + " corner="
               + flag(popup.x + popup.width === corner.x && popup.y + popup.height === corner.y) + " colour="
               + popup.color + " motionOnly=" + flag(find(popup, "eventEntry_motion").checked
                                                        && !find(popup, "eventEntry_pir").checked))
        control.close()
        report("decorations done")
    }
}
