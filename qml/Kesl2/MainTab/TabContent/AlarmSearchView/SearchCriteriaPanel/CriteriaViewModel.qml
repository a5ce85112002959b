import QtQuick 2.15
import "../../../../Common/SearchCriteria/CriteriaRows.js" as CriteriaRows
import "."

// The name and trigger-source criteria of an alarm search: one row per criterion ({type, tags}),
// starting with one empty name criterion. getRules() gives the rows that hold a tag.
//   vm.addNewRule(CriteriaType.name, []); vm.updateRule(1, "1", ["door"]); vm.getRules()
//   // [{ tagList: ["door"], type: 1 }]
QtObject {
    id: vm

    property ListModel ruleModel: ListModel {
        Component.onCompleted: append({ type: CriteriaType.name, tags: "[]" })
    }

    function tagsAt(index) { return CriteriaRows.tagsAt(ruleModel, index) }
    function typeAt(index) { return index >= 0 && index < ruleModel.count ? ruleModel.get(index).type : CriteriaType.name }
    function addNewRule(type, tagList) {
        ruleModel.append({ type: parseInt(type, 10) || 0, tags: JSON.stringify(tagList ? Array.prototype.slice.call(tagList) : []) })
    }
    // the first row stays
    function removeRule(index) { CriteriaRows.removeRow(ruleModel, index) }
    function updateRule(index, type, tagList) {
        if (index < 0 || index >= ruleModel.count)
            return
        var t = parseInt(type, 10)
        ruleModel.setProperty(index, "type", t === CriteriaType.triggerSource ? t : CriteriaType.name)
        ruleModel.setProperty(index, "tags", JSON.stringify(tagList ? Array.prototype.slice.call(tagList).map(String) : []))
    }
    function getRules() {
        var out = []
        for (var i = 0; i < ruleModel.count; ++i) {
            var tags = tagsAt(i)
            if (tags.length > 0)
                out.push({ tagList: tags, type: typeAt(i) })
        }
        return out
    }
}
