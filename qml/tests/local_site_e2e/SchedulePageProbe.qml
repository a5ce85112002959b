import QtQuick 2.15
import "qrc:/Kesl2/Common/Schedule"
import "qrc:/Kesl2/Common/Schedule/ScheduleContent"

// The weekly schedule as the program runs it: the recording templates are listed by the site's
// schedule-template plug-in (answered by its server), the first one is drawn on the week grid,
// and the probe reports the names, the regions drawn and whether the content written back is
// the stored text.
Item {
    id: probe
    signal report(string line)
    width: 800
    height: 560

    ScheduleContent {
        id: content
        anchors.fill: parent
        anchors.margins: 10
    }
    ScheduleTemplatePluginWrapper {
        id: wrapper
        onGetAllScheduleTemplateResult: {
            var names = [], first = ""
            for (var row = 0; scheduleTemplateModel && row < scheduleTemplateModel.rowCount(); ++row) {
                var index = scheduleTemplateModel.index(row, 0)
                names.push(scheduleTemplateModel.data(index, 257))
                if (row === 0)
                    first = scheduleTemplateModel.data(index, 258)
            }
            content.setAllScheduleInfo(first)
            var surface = content.settingArea
            var regions = surface.regions.map(function (r) {
                return r.startDay + "-" + r.endDay + "/" + r.startTime + "-" + r.endTime + "/" + r.recordingType
            })
            probe.report("schedule code=" + resultCode + " names=" + names.join(",") + " regions=" + regions.join(",")
                         + " invalid=" + content.hasInvalidSchedule + " colour=" + (surface.regionCount > 0
                         ? surface.regions[0].color : "") + " same=" + (content.getAllScheduleInfo() === first))
        }
    }
    Timer {
        running: true
        interval: 0
        onTriggered: wrapper.getAllScheduleTemplate(ScheduleType.recording)
    }
}
