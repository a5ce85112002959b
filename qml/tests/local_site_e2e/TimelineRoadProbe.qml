import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "ProbeItems.js" as ProbeItems

// The timeline of the live and playback tab under the user's hands. The road (PlaybackRoad.qml)
// plays C_1 back from the site recorder's recording; then the probe reports, each with the point
// of the next click, what the user sees after each of them: the speed text after two speed-ups and
// how fast the shown time then runs, the pause, the tick labels and the zoom tip after each zoom
// click, the event bars on the strip (their points, for the test to look at) before and after the
// event filter's pop-up chose motion alone and after the right-click menu's light event list added
// the door inputs again, the menu itself, the export range (one slice of the view ending at the
// play head, too long past six hours), the sync button's picture and, after the live button, the
// cell live again. Its lines start with "tl".
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    property var tab: null
    property var cell: null
    property string playedLine: ""
    // what the last turn saw of the point to click next
    property string lastPoint: ""
    property string stage: "road"
    // the shown time's changes at four times the speed: the first seen (text, ms) and the last
    property string shownFrom: ""
    property real shownFromAt: 0
    property int zoomOuts: 0
    // the text of the zoom tip last shown (it goes away after a second, maybe between two turns)
    property string tipShown: ""

    readonly property var panel: tab ? tab.timeline : null
    readonly property var strip: panel ? ProbeItems.find(panel, "timeline") : null
    readonly property var controls: panel ? ProbeItems.find(panel, "timelineControls") : null

    function item(name) { return ProbeItems.find(panel, name) }
    function flag(b) { return b ? 1 : 0 }
    function point(line, target, x, y) { return ProbeItems.reportSteady(probe, "tl " + line, target, x, y) }
    function go(next) { probe.stage = next; probe.lastPoint = "" }
    function speedText() { return item("speedText").text }
    function shownTime() {
        var picker = item("timelineTimeField").timePicker
        return picker.blocks.map(function (b) { return b.inptTxtInfo.text }).join(":")
    }
    // the kinds of the general page the filter holds (the analysis page's count only with "vca")
    function generalKinds() {
        return controls.getEventTypeList().filter(function (n) {
            return ["none", "motion", "cameraDIDO", "vca", "pir", "tampering", "pptz"].indexOf(n) >= 0
        }).join(",")
    }
    function seconds(text) {
        var p = text.split(":").map(Number)
        return p[0] * 3600 + p[1] * 60 + p[2]
    }
    // the labels of the slices the strip shows, left to right, and how many carry a date
    function labels() {
        var slices = ProbeItems.find(strip, "timelineSlices"), out = [], dates = 0
        for (var i = 0; i < slices.count; ++i) {
            var s = slices.itemAt(i)
            if (s.utcTimestamp < strip.visualHeadTimestamp || s.utcTimestamp >= strip.visualTailTimestamp)
                continue
            out.push(ProbeItems.find(s, "timeLabel").text)
            var date = ProbeItems.find(s, "dateLabel")
            if (ProbeItems.shown(date) && date.text !== "")
                ++dates
        }
        return out.join(",") + " dates=" + dates
    }
    // The middle of one bar of the strip's events of `code` alone, clear of the play head, as
    // "x,y" in the main window ("" when none shows).
    function barPoint(code) {
        var layer = item("eventBars"), rows = panel.eventMergeModel
        if (!layer || !rows || layer.msPerPx <= 0)
            return ""
        var head = strip.getPosByTimestamp(strip.indicatorTimestamp)
        for (var i = 0; i < rows.rowCount(); ++i) {
            var members = rows.FindItemValue(i, "mergeItemListRole") || []
            var alone = members.every(function (m) {
                return (m.eventTypeRole !== undefined ? m.eventTypeRole : m.getData("eventTypeRole")) === code
            })
            if (rows.FindItemValue(i, "eventTypeRole") !== code || !alone)
                continue
            var from = (rows.FindItemValue(i, "startTimestampRole") - layer.visualHead) / layer.msPerPx
            var to = (rows.FindItemValue(i, "endTimestampRole") - layer.visualHead) / layer.msPerPx
            var middle = (from + to) / 2
            if (to - from >= 8 && from > 20 && to < layer.width - 20 && Math.abs(middle - head) > 20)
                return ProbeItems.mainPoint(probe, layer, middle, layer.barY + layer.barHeight / 2)
        }
        return ""
    }

    PlaybackRoad {
        word: "tl"
        onReport: probe.report(line)
        onPlayed: {
            probe.tab = tab
            probe.cell = cell
            probe.playedLine = line
            probe.stage = "played"
            watching.start()
        }
    }

    Connections {
        target: probe.panel ? probe.item("zoomButtonTip") : null
        function onTextChanged() { if (target.visible) probe.tipShown = target.text }
        function onVisibleChanged() { if (target.visible) probe.tipShown = target.text }
    }

    // the time the cell shows, as it changes
    Connections {
        target: probe.stage === "measure" ? probe.item("timelineTimeField").timePicker : null
        function onTimeChanged() {
            var now = probe.shownTime()
            if (probe.shownFrom === "") {
                probe.shownFrom = now
                probe.shownFromAt = Date.now()
            } else if (probe.seconds(now) - probe.seconds(probe.shownFrom) >= 8) {
                probe.report("tl speed shown=" + (probe.seconds(now) - probe.seconds(probe.shownFrom)) + " wall="
                             + (Date.now() - probe.shownFromAt))
                probe.go("speedShown")
            }
        }
    }

    Timer {
        id: watching
        interval: 200
        repeat: true
        property int left: 300
        property string was: ""
        onTriggered: {
            if (probe.stage !== was) {
                was = probe.stage
                left = 300
            }
            if (--left <= 0) {
                stop()
                probe.report("tl stuck stage=" + probe.stage + " status=" + probe.panel.ePlayStatus + " speed="
                             + probe.speedText() + " scale=" + probe.panel.timelineScale + " filter=" + probe.controls.getEventTypeList().join(",")
                             + " di=" + probe.barPoint(2) + " motion=" + probe.barPoint(1))
                return
            }
            var p = probe.panel, s = probe.stage
            if (s === "played") {
                if (ProbeItems.reportSteady(probe, probe.playedLine + " speed text=" + probe.speedText() + " up",
                                            probe.item("speedUpButton")))
                    probe.go("up1")
            } else if (s === "up1") {
                if (probe.speedText() !== "1x" && probe.point("speed text=" + probe.speedText() + " up", probe.item("speedUpButton")))
                    probe.go("up2")
            } else if (s === "up2") {
                if (probe.speedText() !== "2x" && probe.cell.playSpeed === KvViewCellPlaySpeed.playSpeed_4x) {
                    probe.report("tl speed text=" + probe.speedText())
                    probe.go("measure")
                }
            } else if (s === "speedShown") {
                if (probe.point("playing status=" + p.ePlayStatus + " pause", probe.item("playButton")))
                    probe.go("pause")
            } else if (s === "pause") {
                if (p.ePlayStatus !== 2 && !p.dragging
                        && probe.point("paused status=" + p.ePlayStatus + " labels=" + probe.labels() + " in",
                                       probe.item("zoomInButton")))
                    probe.go("zoomIn")
            } else if (s === "zoomIn") {
                if (p.timelineScale === 0 && probe.tipShown !== "") {
                    probe.report("tl zoomed tip=" + probe.tipShown + " in=" + flag(probe.item("zoomInButton").enabled)
                                 + " labels=" + probe.labels())
                    probe.go("bars")
                }
            } else if (s === "bars") {
                var di = probe.barPoint(2), motion = probe.barPoint(1)
                if (di && motion && probe.point("bars di=" + di + " motion=" + motion + " filter", probe.item("eventFilterButton")))
                    probe.go("popup")
            } else if (s === "popup") {
                var control = probe.item("eventFilter"), popup = control.popup
                var entry = popup ? ProbeItems.find(popup, "eventEntry_motion") : null
                if (!entry)
                    return
                var corner = control.mapToItem(popup.parent, control.width, 0)
                if (probe.point("popup corner=" + flag(popup.x + popup.width === corner.x && popup.y + popup.height === corner.y)
                                + " colour=" + popup.color + " all=" + flag(ProbeItems.find(popup, "allEventsEntry").checked)
                                + " motion", entry))
                    probe.go("filtered")
            } else if (s === "filtered") {
                var list = probe.generalKinds()
                if (list === "none,motion" && probe.barPoint(2) === "" && probe.barPoint(1) !== ""
                        && probe.point("filtered list=" + list + " close", probe.item("eventFilterButton")))
                    probe.go("closed")
            } else if (s === "closed") {
                if (!probe.item("eventFilter").opened
                        && probe.point("popup closed strip", probe.strip, probe.strip.width - 30, 8))
                    probe.go("menu")
            } else if (s === "menu") {
                var menu = probe.item("timelineMenu"), options = menu.optionMenu
                var events = options.getListItem(1)
                if (!menu.opened || !options.visible || !events)
                    return
                var texts = []
                for (var i = 0; i < options.menuModel.length; ++i)
                    texts.push(options.menuModel[i].text)
                if (probe.point("menu inside=" + flag(options.x >= 0 && options.x + options.width <= p.width && options.y >= 0
                                                      && options.y + options.height <= p.height)
                                + " options=" + texts.join(",") + " events", events))
                    probe.go("list")
            } else if (s === "list") {
                var m = probe.item("timelineMenu"), l = m.eventList, o = m.optionMenu
                if (!l || !l.visible)
                    return
                if (probe.point("menu list side=" + (l.x >= o.x + o.width ? "right" : "left")
                                + " bottom=" + flag(l.y + l.height === o.y + o.height) + " colour=" + l.color
                                + " motionOnly=" + flag(ProbeItems.find(l, "eventEntry_motion").checked
                                                        && !ProbeItems.find(l, "eventEntry_cameraDIDO").checked)
                                + " dido", ProbeItems.find(l, "eventEntry_cameraDIDO")))
                    probe.go("listChose")
            } else if (s === "listChose") {
                var chosen = probe.generalKinds()
                if (probe.item("timelineMenu").listShown() && chosen === "none,motion,cameraDIDO" && probe.barPoint(2) !== ""
                        && probe.point("menu list chose list=" + chosen + " away", p, 10, 10))
                    probe.go("menuClosed")
            } else if (s === "menuClosed") {
                if (!probe.item("timelineMenu").opened && probe.point("menu closed export", probe.item("exportButton")))
                    probe.go("range")
            } else if (s === "range" || s === "longRange") {
                var d = probe.item("timelineDecorations"), r = d.currentRange
                if (!p.isExportActive || !r || !r.visible)
                    return
                var text = ProbeItems.find(r, "rangeInvalidText")
                if (probe.point("export range span=" + Math.round((d.selectedRangeEnd - d.selectedRangeStart) / 1000)
                                + " width=" + Math.round(ProbeItems.find(r, "rangeBar").width) + " slice="
                                + Math.round(probe.strip.sliceWidth) + " atHead="
                                + flag(Math.abs(d.selectedRangeEnd - probe.strip.indicatorTimestamp) < 1000) + " invalid=" + flag(r.invalid) + " text="
                                + (ProbeItems.shown(text) ? "'" + text.text + "'" : "none") + " export",
                                probe.item("exportButton")))
                    probe.go(s === "range" ? "rangeClosed" : "longRangeClosed")
            } else if (s === "rangeClosed") {
                if (!p.isExportActive && probe.point("export closed out", probe.item("zoomOutButton"))) {
                    probe.tipShown = ""
                    probe.go("zoomOut")
                }
            } else if (s === "zoomOut") {
                if (p.timelineScale !== probe.zoomOuts + 1 || probe.tipShown === "")
                    return
                var out = probe.item("zoomOutButton"), last = p.timelineScale === 7
                if (probe.point("zoomed out tip=" + probe.tipShown + " out=" + flag(out.enabled) + " labels="
                                + probe.labels() + (last ? " export" : " out"), last ? probe.item("exportButton") : out)) {
                    ++probe.zoomOuts
                    probe.tipShown = ""
                    if (last)
                        probe.go("longRange")
                }
            } else if (s === "longRangeClosed") {
                if (!p.isExportActive && probe.point("export closed sync", probe.item("syncPlaybackButton")))
                    probe.go("sync")
            } else if (s === "sync") {
                var sync = probe.item("syncPlaybackButton")
                if (sync.isSynchronous && probe.point("sync picture=" + String(sync.iconSource).split("/").pop() + " live",
                                                      probe.item("switchToLiveButton")))
                    probe.go("live")
            } else if (s === "live") {
                var c = probe.tab.videoPanel.focusViewCell
                if (!c || !c.isLive || c.playState !== KvViewCellPlayState.playing || p.ePlayStatus !== 4)
                    return
                probe.report("tl live node=" + c.nodeID + " status=" + p.ePlayStatus + " button="
                             + flag(ProbeItems.shown(probe.item("switchToLiveButton"))) + " time=" + probe.shownTime()
                             + " centre=" + ProbeItems.screenPoint(c, c.width / 4, c.height * 3 / 4))
                stop()
            }
        }
    }
}
