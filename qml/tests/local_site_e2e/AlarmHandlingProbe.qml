import QtQuick 2.15
import "ProbeItems.js" as ProbeItems

// An operator handling a live alarm of the site in the program, driven by the test's pointer and
// keys: the probe only reports where things are and what they show. It reports the toolbar's alarm
// group and its "Alarm list" entry; the live list's row of the first alarm the site raised (double
// clicked); the detail panel on it once its history came, the snapshot plug-in answered for its
// pictures and the picture loaded (where the picture's centre is on the screen, and the comment box,
// clicked and typed into): until that answer the gallery shows no picture, and the answer can come
// well after the history's on a busy machine (the plug-in plays the camera's recording back and
// decodes a picture of it); the acknowledge button once the note is typed; the history once it holds
// the note (and the status box, clicked); the box's "In progress" entry; the acknowledge button once
// that status is chosen; and the list once the alarm, no longer unhandled, has left it.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    // what the test types into the comment box
    readonly property string note: "Checked-by-the-guard"
    property var tab: null
    property string alarmId: ""
    property int historyAnswers: 0
    // the snapshot plug-in's answers for the raised alarm
    property int snapshotAnswers: 0
    // 0 the group, 1 the entry, 2 the raised alarm's row, 3 the detail panel, 4 the note typed, 5 the
    // history with the note, 6 the box's entry, 7 the status chosen, 8 the alarm handled, 9 done
    property int step: 0
    property string lastPoint: ""

    function ids(vm) {
        var out = []
        for (var r = 0; r < vm.rowCount(); ++r)
            out.push(vm.alarmIdOf(r))
        return out
    }
    function history(dvm) {
        return dvm.historyDataModel.map(function (h) {
            return h.modifier + "|" + h.status + "|" + (h.comment === undefined ? "" : h.comment)
        }).join(";")
    }

    Connections {
        target: AlarmSearchPlugin
        function onGetAlarmHistoryFinished(changeLogs) { ++probe.historyAnswers }
    }
    Connections {
        target: SnapshotSaverPlugin
        function onGetSnapshotFinished(alarmId, relayPath) {
            if (probe.alarmId !== "" && String(alarmId) === probe.alarmId)
                ++probe.snapshotAnswers
        }
    }

    Timer {
        running: true
        interval: 200
        repeat: true
        // each step has 90 s
        property int left: 450
        onTriggered: {
            if (--left <= 0) {
                stop()
                probe.report("handle stuck step=" + probe.step
                             + " ids=" + (probe.tab ? probe.ids(probe.tab.viewModel).join(",") : "")
                             + " snapshotAnswers=" + probe.snapshotAnswers
                             + (probe.tab ? " history=" + probe.history(probe.tab.detailPanel.viewModel)
                                            + " gallery=" + probe.tab.detailPanel.gallery.mode : ""))
                return
            }
            var next = function () { probe.step += 1; left = 450 }
            var detail = probe.tab ? probe.tab.detailPanel : null
            if (probe.step === 0) {
                if (ProbeItems.reportSteady(probe, "handle group", ProbeItems.findInWindow(probe, "toolbarGroup_alarm_button")))
                    next()
            } else if (probe.step === 1) {
                if (ProbeItems.reportSteady(probe, "handle entry", ProbeItems.findInWindow(probe, "groupItem_Alarm list")))
                    next()
            } else if (probe.step === 2) {
                var tab = ProbeItems.findView(ProbeItems.windowRoot(probe), "alarmSearchView",
                                              function (v) { return v.viewModel !== undefined })
                var groupButton = ProbeItems.findInWindow(probe, "toolbarGroup_alarm")
                if (!tab || (groupButton && groupButton.selectionList && groupButton.selectionList.opened))
                    return
                var list = probe.ids(tab.viewModel)
                var r = -1
                for (var i = 0; i < list.length && r < 0; ++i)
                    if (list[i].indexOf("AL_L") === 0)
                        r = i
                if (r >= 0 && ProbeItems.reportSteady(probe, "handle listed id=" + list[r] + " row",
                                                      ProbeItems.find(tab.resultPanel, "resultCell_" + r + "_1"))) {
                    probe.tab = tab
                    probe.alarmId = list[r]
                    next()
                }
            } else if (probe.step === 3) {
                var dvm = detail.viewModel
                if (!detail.isOpened || detail.isRunning || dvm.focusAlarmID !== probe.alarmId || probe.historyAnswers === 0
                        || dvm.historyDataModel.length === 0 || probe.snapshotAnswers === 0
                        || detail.gallery.mode === "loading")
                    return
                var picture = ProbeItems.find(detail.gallery, "gallerySnapshot")
                if (ProbeItems.reportSteady(probe, "handle detail id=" + dvm.focusAlarmID + " status=" + dvm.alarmProcessingStatusString
                                            + " history=" + probe.history(dvm) + " gallery=" + detail.gallery.mode
                                            + " cameras=" + detail.gallery.galleryModel.nodeIdList.join(",")
                                            + " centre=" + ProbeItems.screenPoint(picture) + " comment",
                                            detail.acknowledgment.commentBox))
                    next()
            } else if (probe.step === 4) {
                var button = detail.acknowledgment.acknowledgeButton
                if (detail.acknowledgment.commentBox.text === probe.note && button.enabled
                        && ProbeItems.reportSteady(probe, "handle noted acknowledge", button))
                    next()
            } else if (probe.step === 5) {
                var noted = detail.viewModel
                if (noted.focusAlarmID !== probe.alarmId || noted.historyDataModel.length < 2)
                    return
                if (ProbeItems.reportSteady(probe, "handle history " + probe.history(noted) + " listed="
                                            + probe.ids(probe.tab.viewModel).indexOf(probe.alarmId) + " box",
                                            detail.statusBox))
                    next()
            } else if (probe.step === 6) {
                var box = detail.statusBox
                var entry = box.opened ? box.dropList.listInfo.itemAtIndex(1) : null
                if (entry && ProbeItems.reportSteady(probe, "handle box entry", entry))
                    next()
            } else if (probe.step === 7) {
                var chosen = detail.statusBox
                var acknowledge = detail.acknowledgment.acknowledgeButton
                if (detail.viewModel.alarmProcessingStatus === "1" && !chosen.opened && acknowledge.enabled
                        && ProbeItems.reportSteady(probe, "handle chosen " + chosen.txtInfo.text + " acknowledge", acknowledge))
                    next()
            } else if (probe.step === 8) {
                var left8 = probe.ids(probe.tab.viewModel)
                if (left8.indexOf(probe.alarmId) >= 0)
                    return
                probe.report("handle handled gone=" + probe.alarmId + " ids=" + left8.join(","))
                next()
                stop()
            }
        }
    }
}
