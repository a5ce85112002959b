import QtQuick 2.15
import "../../../../Common/LogManager"
import "../../../../Common/SearchCriteria/CriteriaRows.js" as CriteriaRows
import "../../EventSearchView/SmartVcaSearchView/SearchRules.js" as SearchRules

// The values of a log search: the fields' contents, the criteria rules (one user rule with no tags
// at start) and what the search sends for the chosen entries:
//   severityArguments("All")    // [LogSeverity.low, true]: every level from the lowest up
//   severityArguments("High")   // ["High", false]
QtObject {
    id: logic

    readonly property var categoryFields: [
        { id: LogCategory.all, name: QT_TRANSLATE_NOOP("VariableTrans", "All") },
        { id: LogCategory.operation, name: QT_TRANSLATE_NOOP("VariableTrans", "Operation") },
        { id: LogCategory.event, name: QT_TRANSLATE_NOOP("VariableTrans", "Event") },
        { id: LogCategory.system, name: QT_TRANSLATE_NOOP("VariableTrans", "System") }
    ]
    readonly property var severityFields: [
        { id: LogSeverity.all, name: QT_TRANSLATE_NOOP("VariableTrans", "All") },
        { id: LogSeverity.high, name: QT_TRANSLATE_NOOP("VariableTrans", "Major") },
        { id: LogSeverity.normal, name: QT_TRANSLATE_NOOP("VariableTrans", "Normal") },
        { id: LogSeverity.low, name: QT_TRANSLATE_NOOP("VariableTrans", "Minor") }
    ]
    readonly property var statusFields: [
        { id: LogStatus.all, name: QT_TRANSLATE_NOOP("VariableTrans", "All") },
        { id: LogStatus.success, name: QT_TRANSLATE_NOOP("VariableTrans", "Success") },
        { id: LogStatus.fail, name: QT_TRANSLATE_NOOP("VariableTrans", "Fail") }
    ]
    readonly property var criteriaTypeFields: [
        { id: LogCriteriaType.user, name: QT_TRANSLATE_NOOP("VariableTrans", "User") },
        { id: LogCriteriaType.description, name: QT_TRANSLATE_NOOP("VariableTrans", "Description") }
    ]

    // rows {ruleInfo: {type, tagList}}
    property ListModel rulesModel: ListModel { dynamicRoles: true }

    function typeFields(category) {
        return LogType.getTypeList(Number(category)).map(function (t) { return { id: t.id, name: t.name } })
    }
    function severityArguments(severity) {
        return severity === LogSeverity.all || severity === "" ? [LogSeverity.low, true] : [String(severity), false]
    }
    function addRule(type, tags) { rulesModel.append({ ruleInfo: { type: type, tagList: (tags || []).slice() } }) }
    function updateRule(row, type, tags) {
        if (row >= 0 && row < rulesModel.count)
            rulesModel.setProperty(row, "ruleInfo", { type: Number(type), tagList: (tags || []).slice() })
    }
    function removeRule(row) { return CriteriaRows.removeRow(rulesModel, row) }
    function ruleAt(row) {
        var info = row >= 0 && row < rulesModel.count ? rulesModel.get(row).ruleInfo : null
        return { type: info ? Number(info.type) : LogCriteriaType.user,
                 tagList: info && info.tagList ? Array.prototype.slice.call(info.tagList) : [] }
    }
    // {type, tagList: pattern} for each rule with tags: a tag as typed or URL-encoded, both escaped
    function ruleList() {
        var criteria = []
        for (var i = 0; i < rulesModel.count; ++i) {
            var r = ruleAt(i)
            criteria.push({ type: r.type, tags: r.tagList })
        }
        return SearchRules.toRules(criteria)
    }

    Component.onCompleted: addRule(LogCriteriaType.user, [])
}
