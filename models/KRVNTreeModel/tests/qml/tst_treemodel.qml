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
        model: treeModel
        delegate: Text {
            height: 20
            text: idRole + ":" + nameRole
        }
    }

    SignalSpy {
        id: countSpy
        target: treeModel
        signalName: "rowCountChanged"
    }

    SignalSpy {
        id: removedSpy
        target: treeModel
        signalName: "itemsRemoved"
    }

    TestCase {
        name: "KRVNTreeModel"
        when: windowShown

        function init() {
            fixture.fill("abc")
            countSpy.clear()
            removedSpy.clear()
        }

        function shown() {
            view.forceLayout()
            var texts = []
            for (var i = 0; i < view.count; ++i)
                texts.push(view.itemAtIndex(i).text)
            return texts.join(",")
        }

        function test_enums() {
            compare(IKRVNTreeModel.KeepSorting, 1)
            compare(IKRVNTreeModel.RecursiveKeepSorting, 2)
            compare(IKRVNTreeModel.InsensitiveSubStr, 7)
            compare(IKRVNTreeModel.Eq, 0)
            compare(IKRVNTreeModel.POS_HEAD, 1)
            compare(IKRVNTreeModel.POS_TAIL, 0)
        }

        function test_readers() {
            compare(treeModel.count, 3)
            compare(view.count, 3)
            compare(shown(), "a:A,b:B,c:C")
            compare(treeModel.get(1).nameRole, "B")
            compare(treeModel.get(1).idRole, "b")
            compare(Object.keys(treeModel.get(7)).length, 0)
            compare(treeModel.FindItemValue("b", "nameRole"), "B")
            compare(treeModel.FindItemValue(2, "idRole"), "c")
            compare(treeModel.FindItemValue("missing", "nameRole"), undefined)
            compare(treeModel.FindItemRow("c"), 2)
            compare(treeModel.FindItemID(0), "a")
            compare(treeModel.FindItem("b").getData("nameRole"), "B")
        }

        function test_removeByIds() {
            verify(treeModel.Remove(["a"]))
            compare(treeModel.count, 2)
            compare(countSpy.count, 1)
            compare(removedSpy.count, 1)
            compare(removedSpy.signalArguments[0][0], ["a"])
            compare(shown(), "b:B,c:C")
        }

        function test_removeRows() {
            verify(treeModel.Remove(1, 2))
            compare(shown(), "a:A")
        }

        function test_moveRow() {
            treeModel.MoveRow(0, 2)
            compare(treeModel.FindItemID(2), "a")
            compare(shown(), "b:B,c:C,a:A")
        }

        function test_badRowsIgnored() {
            treeModel.MoveRow(5, 0)
            treeModel.MoveRow(0, -1)
            verify(!treeModel.Remove(2, 1))
            verify(!treeModel.Remove(0, 9))
            compare(countSpy.count, 0)
            compare(shown(), "a:A,b:B,c:C")
        }

        function test_itemChangeReachesDelegate() {
            treeModel.FindItem("b").setData("nameRole", "Bee")
            compare(shown(), "a:A,b:Bee,c:C")
        }

        function test_partialWindow() {
            var window = treeModel.GetPartialModel(2)
            compare(window.count, 2)
            treeModel.firstPartialModelRow = 2
            compare(window.count, 1)
            compare(window.get(0).idRole, "c")
            treeModel.firstPartialModelRow = 0
        }
    }
}
