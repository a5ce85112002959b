pragma Singleton
import QtQuick 2.15
import ".."

// The four schedules the chooser always offers, in their order; names are data (shown translated).
//
//   DefaultScheduleTemplateModel.defaultScheduleName(RecordingScheduleType.event)  // "Events only"
QtObject {
    readonly property string templateIcon: "../../../img/autosetup/icon_schedule_template.svg"
    readonly property string customizedIcon: "../../../img/autosetup/icon_schedule_customized.svg"

    readonly property var model: [
        { name: QT_TRANSLATE_NOOP("VariableTrans", "Continuous recordings"), type: RecordingScheduleType.continuous,
          iconImgSource: "../../../img/autosetup/icon_schedule_continuous.svg", checked: true, editable: false },
        { name: QT_TRANSLATE_NOOP("VariableTrans", "Events only"), type: RecordingScheduleType.event,
          iconImgSource: "../../../img/autosetup/icon_schedule_events.svg", checked: false, editable: false },
        { name: QT_TRANSLATE_NOOP("VariableTrans", "None"), type: RecordingScheduleType.notRecording,
          iconImgSource: "../../../img/autosetup/icon_schedule_none.svg", checked: false, editable: false },
        { name: QT_TRANSLATE_NOOP("VariableTrans", "Customize"), type: RecordingScheduleType.customize,
          iconImgSource: "../../../img/autosetup/icon_schedule_customize_new.svg", checked: false, editable: false }
    ]

    // The translated name of the first built-in of that type, or "".
    function defaultScheduleName(type) {
        for (var i = 0; i < model.length; ++i) {
            if (model[i].type === type)
                return qsTranslate("VariableTrans", model[i].name)
        }
        return ""
    }
}
