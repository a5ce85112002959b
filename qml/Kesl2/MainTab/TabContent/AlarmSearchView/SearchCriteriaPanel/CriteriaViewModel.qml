import QtQuick 2.15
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

    function tagsAt(index) {
        if (index < 0 || index >= ruleModel.count)
            return []
        try {
            var t = JSON.parse(ruleModel.get(index).tags)
            return Array.isArray(t) ? t : []
        } catch (e) {
            return []
        }
    }
    function typeAt(index) { return index >= 0 && index < ruleModel.count ? ruleModel.get(index).type : CriteriaType.name }
    function addNewRule(type, tagList) {
        ruleModel.append({ type: parseInt(type, 10) || 0, tags: JSON.stringify(tagList ? Array.prototype.slice.call(tagList) : []) })
    }
    // the first row stays
    function removeRule(index) {
        if (index <= 0 || index >= ruleModel.count)
            return
        ruleModel.remove(index)
    }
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
    // whether the combo box's list would pass the bottom of `host` when it opened downwards
    function isUpsideDown(host, combobox) {
        if (!host || !combobox)
            return false
        var p = combobox.mapToItem(host, 0, combobox.height)
        var rows = combobox.dropList && combobox.dropList.model && combobox.dropList.model.count !== undefined
                   ? combobox.dropList.model.count : 2
        return p.y + rows * combobox.height > host.height
    }
}
