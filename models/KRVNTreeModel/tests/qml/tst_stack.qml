import QtQuick 2.15
import QtTest 1.15
import com.korvane.ikorvtreemodel 1.0

// The bookmark search's stack: a filtered view, paged, then grouped by date over the page.
Item {
    id: root
    width: 200
    height: 400

    ListView {
        id: groupView
        anchors.fill: parent
        delegate: Text {
            height: 20
            text: idRole + "=" + childModelRole.count
        }
    }

    TestCase {
        name: "KRVNTreeModelStack"
        when: windowShown

        function init() {
            fixture.fillBookmarks()
        }

        function shown() {
            groupView.forceLayout()
            var texts = []
            for (var i = 0; i < groupView.count; ++i)
                texts.push(groupView.itemAtIndex(i).text)
            return texts.join(",")
        }

        function test_stack() {
            var filtered = bookmarks.GetFilterModel([{"RoleName": "nameRole", "Rule": IKRVNTreeModel.SubStr,
                                                      "Value": "bm"}], false)
            compare(filtered.count, 25)
            var paged = filtered.GetPagingModel(10)
            compare(paged.totalPage, 3)
            var grouped = paged.GetGroupModel("dateRole", true)
            groupView.model = grouped
            compare(shown(), "2026-01-01=6,2026-01-02=4")

            paged.setPage(1)
            compare(paged.page, 1)
            compare(shown(), "2026-01-02=4,2026-01-03=6")
            paged.page = 2
            compare(shown(), "2026-01-03=5")
            paged.page = 1
            // totalPage is read-only.
            var refused = false
            try {
                paged.totalPage = 9
            } catch (e) {
                refused = true
            }
            verify(refused)
            compare(paged.totalPage, 3)

            // A bookmark removed from the source leaves all three views.
            verify(fixture.removeBookmark("bm12"))
            compare(filtered.count, 24)
            compare(paged.count, 10)
            compare(paged.FindItemID(2), "bm13")
            compare(shown(), "2026-01-02=3,2026-01-03=7")

            groupView.model = null
            filtered = null
            paged = null
            grouped = null
            gc()
            wait(0)
            fixture.drain()
            gc()
            fixture.drain()
            compare(fixture.bookmarksAlive(), 26)  // all but bm12
            compare(bookmarks.count, 26)
            compare(bookmarks.FindItemValue("bm13", "dateRole"), "2026-01-02")
        }

        function test_sourceItemsSurviveDroppedViews() {
            var grouped = bookmarks.GetGroupModel("dateRole")
            var paged = bookmarks.GetPagingModel(4)
            compare(grouped.count, 4)
            compare(paged.totalPage, 7)
            grouped = null
            paged = null
            gc()
            wait(0)
            fixture.drain()
            compare(fixture.bookmarksAlive(), 27)
            compare(bookmarks.count, 27)
        }
    }
}
