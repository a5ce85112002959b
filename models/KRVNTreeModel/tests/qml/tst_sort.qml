import QtQuick 2.15
import QtTest 1.15
import com.korvane.ikorvtreemodel 1.0

Item {
    id: root
    width: 200
    height: 400

    ListView {
        id: view
        anchors.fill: parent
        model: sortModel
        delegate: Text {
            height: 20
            property string name: sortModel.FindItem(idRole).getData("nameRole")
            text: idRole + ":" + createTimeRole
        }
    }

    TestCase {
        name: "KRVNTreeModelSort"
        when: windowShown

        function init() {
            fixture.fillTimed("abcd", [30, 10, 40, 20])
        }

        function shownIds() {
            view.forceLayout()
            var ids = []
            for (var i = 0; i < view.count; ++i)
                ids.push(view.itemAtIndex(i).text.split(":")[0])
            return ids.join("")
        }

        function test_sortByRoleName() {
            compare(shownIds(), "abcd")
            sortModel.SortByRole("nameRole", false)
            compare(shownIds(), "dcba")
            sortModel.SortByRole("createTimeRole", true)
            compare(shownIds(), "bdac")
        }

        function test_sortByRulesKeepsSorting() {
            sortModel.SortByRules([{"RoleName": "createTimeRole", "Ascending": true}], IKRVNTreeModel.KeepSorting)
            compare(shownIds(), "bdac")
            fixture.appendTimed("z", 0)
            compare(shownIds(), "zbdac")
            fixture.appendTimed("y", 35)
            compare(shownIds(), "zbdayc")
        }

        function test_shorterForms() {
            sortModel.SortByRoleAndKeep("createTimeRole", false)
            compare(shownIds(), "cadb")
            fixture.appendTimed("z", 25)
            compare(shownIds(), "cazdb")
            sortModel.SortByRules([{"RoleName": "idRole", "Ascending": true}])
            compare(shownIds(), "abcdz")
        }

        // Reads every item through FindItem by row and by id and drops the references on return.
        function touchAll() {
            var names = []
            for (var i = 0; i < sortModel.count; ++i) {
                names.push(sortModel.FindItem(i).getData("nameRole"))
                names.push(sortModel.FindItem(sortModel.FindItemID(i)).getData("nameRole"))
                names.push(sortModel.get(i).nameRole)
            }
            return names.length
        }

        function test_itemsSurviveGc() {
            compare(touchAll(), 12)
            shownIds()
            gc()
            wait(0)
            gc()
            wait(0)
            verify(fixture.itemsAlive())
            compare(sortModel.FindItem("a").getData("nameRole"), "A")
            compare(sortModel.FindItemValue("b", "createTimeRole"), 10)
        }
    }
}
