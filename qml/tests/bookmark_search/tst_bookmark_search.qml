import QtQuick 2.15
import QtTest 1.2
import "BookmarkSearchFixture.js" as Fixture

// Bookmark management: the model chain and its filters, grouping and sorting, paging, selection,
// deleting, both result views with their pictures, the player and the road by pointer and keys.
BookmarkSearchTestCase {
    name: "BookmarkSearch"

    // ---- the model chain ----

    function test_camera_filter_data() {
        return [{ tag: "camera behind a relay", node: "S_2/C_7", cam: "C_7", relay: "S_2", count: 40 },
                { tag: "camera of the server", node: "C_1", cam: "C_1", relay: "", count: 40 },
                { tag: "every camera", node: undefined, cam: "", relay: "", count: 120 }]
    }
    function test_camera_filter(data) {
        var o = openSearch(data.node)
        var p = o.panel
        compare(p.camID, data.cam)
        compare(p.relayPath, data.relay)
        compare(p.resultCount, data.count)
        if (data.cam !== "") {
            compare(values(p.cameraFilterModel, "cameraIDRole").filter(function (c) { return c !== data.cam }), [])
            compare(values(p.cameraFilterModel, "relayPathRole").filter(function (r) { return r !== data.relay }), [])
        }
        compare(p.controlBar.countText.text, data.count + " results")
    }
}
