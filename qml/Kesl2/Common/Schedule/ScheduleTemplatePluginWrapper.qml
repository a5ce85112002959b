import QtQuick 2.15
import "."

// Schedule templates through the outside plug-in (`ScheduleTemplatePlugin`), every answer turned
// into a ScheduleTemplateResultCode. A request the plug-in does not send (it returns false, or
// there is no plug-in) is answered at once with `unknown`; the others by the plug-in's later signal.
//
//   wrapper.addScheduleTemplate("Night", content, ScheduleType.recording)
//   -> addScheduleTemplateResult(noError | addFail | alreadyExist | unknown, name, content)
QtObject {
    id: root

    readonly property var plugin: typeof ScheduleTemplatePlugin !== "undefined" && ScheduleTemplatePlugin
                                  ? ScheduleTemplatePlugin : null

    signal addScheduleTemplateResult(int resultCode, string name, string content)
    signal updateScheduleTemplateResult(int resultCode, string oldName, string newName, string content)
    signal delScheduleTemplateResult(int resultCode, string name)
    signal getAllScheduleTemplateResult(int resultCode, var scheduleTemplateModel)
    signal rollbackScheduleTemplateResult(int resultCode)

    function _sent(name, args) {
        return plugin !== null && typeof plugin[name] === "function" && plugin[name].apply(plugin, args) === true
    }
    function _code(success, failure) {
        return success ? ScheduleTemplateResultCode.noError : failure
    }

    function addScheduleTemplate(name, content, type) {
        if (!_sent("addScheduleTemplate", [name, content, type]))
            addScheduleTemplateResult(ScheduleTemplateResultCode.unknown, name, content)
    }
    function updateScheduleTemplate(oldName, newName, content, type) {
        if (!_sent("updScheduleTemplate", [oldName, newName, content, type]))
            updateScheduleTemplateResult(ScheduleTemplateResultCode.unknown, oldName, newName, content)
    }
    function delScheduleTemplate(name, type) {
        if (!_sent("delScheduleTemplate", [name, type]))
            delScheduleTemplateResult(ScheduleTemplateResultCode.unknown, name)
    }
    function rollbackScheduleTemplate(oldName, newName, content, type) {
        if (!_sent("rollbackScheduleTemplate", [oldName, newName, content, type]))
            rollbackScheduleTemplateResult(ScheduleTemplateResultCode.unknown)
    }
    function getAllScheduleTemplate(type) {
        if (!_sent("getAllScheduleTemplate", [type]))
            getAllScheduleTemplateResult(ScheduleTemplateResultCode.unknown, null)
    }
    // The schedule kept without a template of its own is the template of the customize name.
    function customizeContentUpdate(content) {
        var name = DefaultTemplateName.customize
        if (!_sent("updateCustomizeTemplateContent", [name, content]))
            updateScheduleTemplateResult(ScheduleTemplateResultCode.unknown, name, name, content)
    }

    property Connections _answers: Connections {
        target: root.plugin
        ignoreUnknownSignals: true
        function onAddScheduleTemplateResponded(success, name, content) {
            root.addScheduleTemplateResult(root._code(success, ScheduleTemplateResultCode.addFail),
                                           name || "", content || "")
        }
        function onUpdScheduleTemplateResponded(success, oldName, newName, content) {
            root.updateScheduleTemplateResult(root._code(success, ScheduleTemplateResultCode.updateFail),
                                              oldName || "", newName || "", content || "")
        }
        function onDelScheduleTemplateResponded(success, name) {
            root.delScheduleTemplateResult(root._code(success, ScheduleTemplateResultCode.deleteFail), name || "")
        }
        function onRollbackScheduleTemplateResponded(success) {
            root.rollbackScheduleTemplateResult(root._code(success, ScheduleTemplateResultCode.rollbackFailed))
        }
        function onGetAllScheduleTemplateResponded(success) {
            if (success)
                root.getAllScheduleTemplateResult(ScheduleTemplateResultCode.noError,
                                                  root.plugin.getAllScheduleTemplateModel())
            else
                root.getAllScheduleTemplateResult(ScheduleTemplateResultCode.getFail, root._emptyModel)
        }
        function onAddScheduleTemplateAlreadyExist() {
            root.addScheduleTemplateResult(ScheduleTemplateResultCode.alreadyExist, "", "")
        }
        function onUpdScheduleTemplateAlreadyExist() {
            root.updateScheduleTemplateResult(ScheduleTemplateResultCode.alreadyExist, "", "", "")
        }
    }
    // what a failed listing hands out: a list with no rows, so that a view needs no null test
    property ListModel _emptyModel: ListModel {}
}
