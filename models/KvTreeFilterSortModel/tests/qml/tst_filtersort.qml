import QtQuick 2.15
import QtTest 1.15
import com.korvane.kvtreefiltersortmodel 1.0

TestCase {
    id: test
    name: "KvTreeFilterSortModel"
    width: 200
    height: 400
    when: windowShown

    // A fresh proxy for every test: sorting, once on, has no switch back to source order.
    property KvTreeFilterSortModel proxy: null
    Component {
        id: proxyComponent
        KvTreeFilterSortModel {
            sourceModel: fixtureModel
        }
    }

    ListView {
        id: view
        anchors.fill: parent
        model: test.proxy
        delegate: Text {
            height: 10
            text: nameRole
        }
    }

    // What the view shows, in order, joined by "|".
    function shown() {
        var names = []
        for (var i = 0; i < view.count; ++i) {
            var item = view.itemAtIndex(i)
            names.push(item ? item.text : "?")
        }
        return names.join("|")
    }

    function init() {
        fixture.fill(["Camera 2", "door", "camera 1", "Light"])
        proxy = createTemporaryObject(proxyComponent, test)
        verify(fixture.watch(proxy))
        view.forceLayout()
    }

    function test_enums() {
        compare(KvTreeFilterSortModel.InsensitiveSubStr, 7)
        compare(KvTreeFilterSortModel.CompareRule.InsensitiveSubStr, 7)
        compare(KvTreeFilterSortModel.SortOrder.Descending, 1)
        compare(KvTreeFilterSortModel.CombineRule.Or, 1)
        compare(KvTreeFilterSortModel.Eq, 0)
        compare(KvTreeFilterSortModel.Ascending, 0)
        compare(KvTreeFilterSortModel.And, 0)
    }

    function test_filtersAndSorts_data() {
        return [
            { tag: "source order", call: function() {}, expected: "Camera 2|door|camera 1|Light" },
            { tag: "string filter ignores case", call: function() { proxy.setStringFilter("nameRole", "CAM") },
              expected: "Camera 2|camera 1" },
            { tag: "string filter respects case", call: function() { proxy.setStringFilter("nameRole", "cam", 1) },
              expected: "camera 1" },
            { tag: "empty string filter", call: function() { proxy.setStringFilter("nameRole", "") },
              expected: "Camera 2|door|camera 1|Light" },
            { tag: "rule tree", call: function() {
                proxy.setFilter({ "Combining": KvTreeFilterSortModel.Or, "Rules": [
                    { "CompareRule": KvTreeFilterSortModel.Eq, "Value": "door" },
                    { "CompareRule": KvTreeFilterSortModel.SubStr, "Value": "ght" } ] })
              }, expected: "door|Light" },
            { tag: "no rule removes the filter", call: function() {
                proxy.setStringFilter("nameRole", "door"); proxy.setFilter({ "Rule": 0 })
              }, expected: "Camera 2|door|camera 1|Light" },
            { tag: "sort ascending", call: function() { proxy.setSort("nameRole") },
              expected: "Camera 2|Light|camera 1|door" },
            { tag: "sort descending", call: function() {
                proxy.setSort("nameRole", KvTreeFilterSortModel.Descending)
              }, expected: "door|camera 1|Light|Camera 2" },
            { tag: "sort rules list", call: function() {
                proxy.setSort([{ "RoleName": "any", "Order": KvTreeFilterSortModel.Descending }])
              }, expected: "door|camera 1|Light|Camera 2" },
            { tag: "filter and sort", call: function() {
                proxy.setSort("nameRole", KvTreeFilterSortModel.Descending)
                proxy.setStringFilter("nameRole", "a")
              }, expected: "camera 1|Camera 2" },
        ]
    }

    function test_filtersAndSorts(data) {
        data.call()
        view.forceLayout()
        compare(shown(), data.expected)
        compare(proxy.rowCount(), data.expected.split("|").length)
    }

    function test_sortFollowsSourceChanges() {
        proxy.setSort("nameRole")
        fixture.fill(["b", "c", "a"])
        view.forceLayout()
        compare(shown(), "a|b|c")
    }

    function test_secondEngine() {
        compare(fixture.secondEngine(), "door")
    }
}
