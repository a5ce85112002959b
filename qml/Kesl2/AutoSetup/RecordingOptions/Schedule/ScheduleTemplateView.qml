import QtQuick 2.15
import "../../../Common/NAS"
import "../../../Common/Schedule"
import "../../../js/Logger.js" as Logger
import ".."
import "."

// The schedule choices as a flow of buttons: the four built-ins (rows 0 to 3), then the saved
// recording-schedule templates in locale order. Exactly one button is checked, and it is the
// current choice (type, name, content). Saved templates named like the first two built-ins give
// those rows their content instead of adding rows.
//
//   rows: Continuous recordings*, Events only, None, Customize, | Nights, Office hours
//   add "Lunch"  -> ..., Customize, | Lunch*, Nights, Office hours   (* checked and chosen)
//
// The list is asked for once, on creation; getCurrentSchedule() then checks what the server applies.
Item {
    id: root

    property int scheduleTemplateType: RecordingScheduleType.continuous
    property string scheduleTemplateName: DefaultScheduleTemplateModel.defaultScheduleName(RecordingScheduleType.continuous)
    property string scheduleTemplateContent: ""
    readonly property alias scheduleTemplateModel: rows
    readonly property alias scheduleTemplatePluginWrapper: wrapper
    readonly property var scheduleSetting: typeof RecordingScheduleSettingPlugin !== "undefined"
                                           ? RecordingScheduleSettingPlugin : null

    signal scheduleChanged()
    signal customizePanelOpened(string name, string content)
    signal allScheduleObtained()
    signal currentScheduleObtained()

    function getCurrentSchedule() {
        if (!scheduleSetting || scheduleSetting.getCurrentSchedule() !== true)
            Logger.error("ScheduleTemplateView, the current recording schedule was not asked for", "AutoSetup")
    }

    // A click on the button of a row.
    function choose(index) {
        var row = rows.get(index)
        if (row.isChecked)
            return
        if (index === core.customizeRow && !row.isEditable) {
            // nothing to choose yet: the editor makes the customized schedule
            customizePanelOpened(DefaultTemplateName.customize, row.content)
            return
        }
        core.checkOnly(index)
        core.makeChoice(index)
        scheduleChanged()
    }
    // The pencil of a row: the editor with its name and content.
    function edit(index) {
        var row = rows.get(index)
        customizePanelOpened(index === core.customizeRow ? DefaultTemplateName.customize : row.name, row.content)
    }

    implicitHeight: flow.height

    QtObject {
        id: core
        readonly property int customizeRow: 3
        readonly property int firstSaved: 4

        // Back to the four built-ins alone, as they start (their buttons are kept).
        function builtIns() {
            var m = DefaultScheduleTemplateModel.model
            if (rows.count > m.length)
                rows.remove(m.length, rows.count - m.length)
            for (var i = 0; i < m.length; ++i) {
                var row = { name: qsTranslate("VariableTrans", m[i].name), content: "",
                            iconImgSource: m[i].iconImgSource, isChecked: m[i].checked,
                            isEditable: m[i].editable, scheduleTemplateType: m[i].type }
                if (i < rows.count)
                    rows.set(i, row)
                else
                    rows.append(row)
            }
        }
        function checkOnly(index) {
            for (var i = 0; i < rows.count; ++i)
                rows.setProperty(i, "isChecked", i === index)
        }
        function makeChoice(index) {
            var row = rows.get(index)
            root.scheduleTemplateType = row.scheduleTemplateType
            root.scheduleTemplateName = index === customizeRow ? DefaultTemplateName.customize : row.name
            root.scheduleTemplateContent = row.content
        }
        function choose(type, name, content) {
            root.scheduleTemplateType = type
            root.scheduleTemplateName = name
            root.scheduleTemplateContent = content
        }
        function backToContinuous() {
            checkOnly(0)
            choose(RecordingScheduleType.continuous,
                   DefaultScheduleTemplateModel.defaultScheduleName(RecordingScheduleType.continuous), "")
        }
        function firstOfType(type) {
            for (var i = 0; i < rows.count; ++i) {
                if (rows.get(i).scheduleTemplateType === type)
                    return i
            }
            return -1
        }
        // The first saved row whose name sorts after `name`, or the end.
        function sortedRow(name) {
            for (var r = firstSaved; r < rows.count; ++r) {
                if (String(name).localeCompare(rows.get(r).name) < 0)
                    return r
            }
            return rows.count
        }
        function savedRowNamed(name) {
            for (var r = firstSaved; r < rows.count; ++r) {
                if (String(name).localeCompare(rows.get(r).name) === 0)
                    return r
            }
            return -1
        }
        function insertSaved(name, content) {
            var r = sortedRow(name)
            rows.insert(r, { name: String(name), content: String(content), iconImgSource: DefaultScheduleTemplateModel.templateIcon,
                             isChecked: false, isEditable: true, scheduleTemplateType: RecordingScheduleType.customize })
            checkOnly(r)
            return r
        }
        // The customized schedule lives in the built-in customize row, which then can be edited.
        function writeCustomized(content) {
            var r = firstOfType(RecordingScheduleType.customize)
            rows.setProperty(r, "content", String(content))
            rows.setProperty(r, "iconImgSource", DefaultScheduleTemplateModel.customizedIcon)
            rows.setProperty(r, "isEditable", true)
            checkOnly(r)
            return r
        }
        function fill(resultCode, model) {
            builtIns()
            if (resultCode === ScheduleTemplateResultCode.noError) {
                var n = NASUtil.rowCount(model)
                for (var i = 0; i < n; ++i) {
                    var t = model.get(i)
                    var name = String(t.nameRole), content = t.contentRole === undefined ? "" : String(t.contentRole)
                    if (name === "Continuous recordings")
                        rows.setProperty(0, "content", content)
                    else if (name === "Events only")
                        rows.setProperty(1, "content", content)
                    else
                        insertSaved(name, content)
                }
            }
            backToContinuous()
            if (resultCode === ScheduleTemplateResultCode.noError)
                root.allScheduleObtained()
        }
    }

    ListModel { id: rows }

    ScheduleTemplatePluginWrapper { id: wrapper }
    Connections {
        target: wrapper
        function onGetAllScheduleTemplateResult(resultCode, model) { core.fill(resultCode, model) }
        function onAddScheduleTemplateResult(resultCode, name, content) {
            if (resultCode !== ScheduleTemplateResultCode.noError)
                return
            core.insertSaved(name, content)
            core.choose(RecordingScheduleType.customize, name, content)
        }
        function onUpdateScheduleTemplateResult(resultCode, oldName, newName, content) {
            if (resultCode !== ScheduleTemplateResultCode.noError)
                return
            if (oldName === DefaultTemplateName.customize) {
                core.writeCustomized(content)
            } else {
                var old = core.savedRowNamed(oldName)
                if (old >= 0)
                    rows.remove(old)
                core.insertSaved(newName, content)
            }
            core.choose(RecordingScheduleType.customize, newName, content)
        }
        function onDelScheduleTemplateResult(resultCode, name) {
            if (resultCode !== ScheduleTemplateResultCode.noError)
                return
            // a name that is not listed removes nothing
            var r = core.savedRowNamed(name)
            if (r >= 0)
                rows.remove(r)
            core.backToContinuous()
        }
    }

    Connections {
        target: root.scheduleSetting
        ignoreUnknownSignals: true
        function onGetCurrentScheduleResp(success, recScheduleType, customizeContent) {
            if (!success)
                return
            var type = Number(recScheduleType)
            var r = 0
            if (type === RecordingScheduleType.continuous || type === RecordingScheduleType.event
                    || type === RecordingScheduleType.notRecording) {
                r = core.firstOfType(type)
            } else if (type === RecordingScheduleType.customize) {
                var content = customizeContent === undefined || customizeContent === null ? "" : String(customizeContent)
                r = -1
                for (var i = 0; i < rows.count && r < 0; ++i) {
                    var row = rows.get(i)
                    if (row.scheduleTemplateType === RecordingScheduleType.customize && row.content === content)
                        r = i
                }
                if (r < 0)
                    r = core.writeCustomized(content)
            }
            core.checkOnly(r)
            core.makeChoice(r)
            root.currentScheduleObtained()
        }
    }

    Flow {
        id: flow
        objectName: "scheduleTemplateFlow"
        width: root.width
        spacing: 10

        Repeater {
            id: buttons
            model: rows

            ScheduleTemplateButton {
                objectName: "scheduleTemplateButton" + index
                templateName: model.name
                scheduleContent: model.content
                iconSource: model.iconImgSource
                checked: model.isChecked
                editable: model.isEditable
                scheduleType: model.scheduleTemplateType
                onClicked: root.choose(index)
                onCustomizePanelOpened: root.edit(index)
            }
        }
    }

    Component.onCompleted: {
        core.builtIns()
        wrapper.getAllScheduleTemplate(ScheduleType.recording)
    }
}
