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
        delegate: Text {
            height: 20
            text: idRole + ":" + nameRole
        }
    }

    TestCase {
        name: "KRVNTreeModelFilter"
        when: windowShown

        function init() {
            fixture.fillFilterSource()
        }

        function cleanup() {
            view.model = null
        }

        function shown() {
            view.forceLayout()
            var texts = []
            for (var i = 0; i < view.count; ++i)
                texts.push(view.itemAtIndex(i).text.split(":")[0])
            return texts.join("")
        }

        function camRule() {
            return [{"RoleName": "nameRole", "Rule": IKRVNTreeModel.InsensitiveSubStr, "Value": "CAM"}]
        }

        function test_boundView() {
            var filtered = filterSource.GetFilterModel(camRule(), false)
            view.model = filtered
            // b is listed through its child "cam x".
            compare(shown(), "abc")
            fixture.appendToFilterSource("d", "camera")
            fixture.appendToFilterSource("e", "door")
            compare(shown(), "abcd")
            verify(fixture.removeFromFilterSource("a"))
            compare(shown(), "bcd")
        }

        function test_updateRules() {
            var filtered = filterSource.GetFilterModel()
            view.model = filtered
            compare(shown(), "abc")
            var spy = Qt.createQmlObject("import QtTest 1.15; SignalSpy {}", root)
            spy.target = filtered
            spy.signalName = "filterModelChanged"
            // One argument: one passing rule suffices.
            verify(filtered.UpdateFilterRules([{"RoleName": "nameRole", "Rule": IKRVNTreeModel.SubStr, "Value": "door"},
                                               {"RoleName": "idRole", "Rule": IKRVNTreeModel.Eq, "Value": "c"}]))
            compare(shown(), "bc")
            compare(spy.count, 1)
            verify(filtered.UpdateFilterRules([{"RoleName": "nameRole", "Rule": IKRVNTreeModel.SubStr, "Value": "door"},
                                               {"RoleName": "idRole", "Rule": IKRVNTreeModel.Eq, "Value": "c"}], true))
            compare(spy.count, 1)
            verify(!filterSource.UpdateFilterRules([]))
            spy.destroy()
        }

        function test_userFilterGetsPlainValues() {
            var filtered = filterSource.GetFilterModelByUserDefinedRules({"prefix": "cam"})
            view.model = filtered
            compare(shown(), "a")
            compare(fixture.lastUserRulesType(), "QVariantMap")
            verify(filtered.UpdateUserDefinedFilterRules({"prefix": "do"}))
            compare(fixture.lastUserRulesType(), "QVariantMap")
            compare(shown(), "b")
            verify(filtered.UpdateUserDefinedFilterRules({"prefix": "do"}))
            compare(shown(), "b")
            verify(filtered.UpdateUserDefinedFilterRules())
            compare(shown(), "abc")
        }

        function test_childViewOutlivesItsSource() {
            var filtered = filterSource.GetFilterModel(camRule(), false)
            var child = filtered.FindItemValue("b", "childModelRole")
            compare(child.count, 1)
            compare(child.FindItemID(0), "x")
            var again = filtered.get(1).childModelRole
            verify(again !== null)
            verify(fixture.removeFromFilterSource("b"))
            fixture.drain()
            gc()
            wait(0)
            fixture.drain()
            compare(child.count, 0)
            verify(!child.UpdateFilterRules([]))
            compare(child.FindItemValue(0, "nameRole"), undefined)
            compare(filtered.count, 2)
        }
    }
}
