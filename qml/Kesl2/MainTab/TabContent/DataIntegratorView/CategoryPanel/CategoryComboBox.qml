import QtQuick 2.15
import "../../../../Common/ComboBox"

// The data sources to choose from. The first source listed is chosen; each choice (also the
// first) is told once by changeCategory. Without any source the box says so.
//   CategoryComboBox { onChangeCategory: logic.changeCategory(name) }
ComboBox {
    id: root
    objectName: "categoryComboBox"

    readonly property bool hasCategory: categories.count > 0
    property string _told: ""

    signal changeCategory(string name)

    // adds the names not listed yet; the first source is chosen when none was
    function appendCategorys(names) {
        var list = names ? Array.prototype.slice.call(names) : []
        list.forEach(function (name) {
            var n = String(name)
            for (var i = 0; i < categories.count; ++i) {
                if (categories.get(i).nameRole === n)
                    return
            }
            categories.append({ idRole: String(categories.count), nameRole: n })
        })
        if (categories.count > 0 && selectedIds.length === 0)
            dropList.setSelectIDList(["0"])
        refreshText()
    }
    function getSelectedCategory() {
        if (selectedIds.length === 0)
            return ""
        var i = Number(selectedIds[0])
        return i >= 0 && i < categories.count ? categories.get(i).nameRole : ""
    }
    function composeText() { return hasCategory ? selectedNames() : qsTr("No data sources") }

    dropList.model: categories
    ListModel { id: categories }
    Component.onCompleted: {
        dropList.canEmpty = false
        refreshText()
    }
    onSelectedIdsChanged: {
        var name = getSelectedCategory()
        if (name !== "" && name !== _told) {
            _told = name
            changeCategory(name)
        }
    }
}
