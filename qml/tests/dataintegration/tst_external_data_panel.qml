import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/Common/DataIntegrator"
import "../common"
import "../layout_panel/PanelSuite.js" as PanelSuite

// The live data panel of a tile over records the data-integration plug-in sends, and whether a
// camera is bound to a data source.
TestCase {
    id: tc
    name: "ExternalDataPanel"
    width: 400
    height: 600
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    readonly property real t0: Date.UTC(2026, 11, 14, 8, 30, 15, 250)
    // an 8 × 8 JPEG
    readonly property string jpeg: "data:image/jpeg;base64,/9j/4AAQSkZJRgABAgAAAQABAAD//gAQTGF2YzU5LjM3LjEwMAD/2wBDAAgEBAQEBAUFBQUFBQYGBgYGBgYGBgYGBgYHBwcICAgHBwcGBgcHCAgICAkJCQgICAgJCQoKCgwMCwsODg4RERT/xABMAAEBAAAAAAAAAAAAAAAAAAAABgEBAQAAAAAAAAAAAAAAAAAABgcQAQAAAAAAAAAAAAAAAAAAAAARAQAAAAAAAAAAAAAAAAAAAAD/wAARCAAIAAgDASIAAhEAAxEA/9oADAMBAAIRAxEAPwCLAFF/f//Z"

    FixtureMainPanel { id: fixturePanel }
    Component { id: panelComponent; ExternalDataPanel { width: 200; height: 600 } }

    function init() {
        PanelSuite.prepare(fixturePanel, fm)
        benchControl.resetFake("ServerInfoPlugin")
        ServerInfoPlugin.returns = {
            getDateTimeString: function (utc, fmt) { return Qt.formatDateTime(new Date(Number(utc)), fmt) }
        }
    }
    function cleanup() { fixturePanel.unload() }

    function panel(nodeID) {
        var p = createTemporaryObject(panelComponent, tc, { nodeID: nodeID })
        verify(p !== null)
        return p
    }
    function record(camera, plate, more) {
        return [{ key: "timestamp", value: t0 }, { key: "camera", value: camera }, { key: "plate", value: plate }]
                .concat(more || [])
    }

    function test_records_of_the_tile_camera() {
        var p = panel("C_1")
        DataIntegratorPlugin.emitNow("receiveData", record("C_2", "KA-1"))
        compare(p.externalDataModel.length, 0)
        DataIntegratorPlugin.emitNow("receiveData", record("C_2,C_1,C_99", "<b>KA-2</b>"))
        compare(p.externalDataModel.length, 1)
        compare(JSON.parse(JSON.stringify(p.externalDataModel[0])),
                [{ key: "timestamp", value: "2026/12/14 08:30:15" }, { key: "camera", value: "Camera 2,Camera 1,C_99" },
                 { key: "plate", value: "<b>KA-2</b>" }])
        // "C_10" does not name C_1
        DataIntegratorPlugin.emitNow("receiveData", record("C_10", "KA-3"))
        compare(p.externalDataModel.length, 1)
        // what the record shows: its values as plain text, then a divider
        tryVerify(function () { return findChild(p.list, "externalDataItem") !== null })
        var item = findChild(p.list, "externalDataItem")
        var texts = []
        for (var i = 0; i < item.children.length; ++i) {
            var c = item.children[i]
            if (c.item && c.item.objectName === "externalDataText") {
                texts.push(c.item.text)
                compare(c.item.textFormat, Text.PlainText)
            }
        }
        compare(texts, ["2026/12/14 08:30:15", "Camera 2,Camera 1,C_99", "<b>KA-2</b>"])
        verify(findChild(item, "externalDataDivider") !== null)
    }

    function test_newest_first_twenty_at_most() {
        var p = panel("C_1")
        for (var i = 1; i <= 21; ++i)
            DataIntegratorPlugin.emitNow("receiveData", record("C_1", "KA-" + i))
        compare(p.externalDataModel.length, 20)
        compare(p.externalDataModel[0][2].value, "KA-21")
        compare(p.externalDataModel[19][2].value, "KA-2")
        // another camera starts over
        p.nodeID = "C_2"
        compare(p.externalDataModel.length, 0)
    }

    function test_pictures() {
        var p = panel("C_1")
        DataIntegratorPlugin.emitNow("receiveData", record("C_1", "KA-1", [{ key: "picture", value: jpeg }]))
        tryVerify(function () { return findChild(p.list, "externalDataImage") !== null })
        var image = findChild(p.list, "externalDataImage")
        tryCompare(image, "status", Image.Ready)
        compare(String(image.source), jpeg)
    }

    function test_bound_cameras_data() {
        return [
            { tag: "no id", id: "", bound: false },
            { tag: "listed by the first source", id: "C_1", bound: true },
            { tag: "listed by another source", id: "S_2/C_7", bound: true },
            { tag: "ids compare whole", id: "C_", bound: false },
            { tag: "case counts", id: "c_1", bound: false },
            { tag: "not listed", id: "C_5", bound: false }
        ]
    }
    function test_bound_cameras(data) {
        var sources = modelFixture.build({ kind: "dataSource", items: [
            { idRole: "DS_1", nameRole: "Plates", cameraIDRole: ["C_1", "C_2"] },
            { idRole: "DS_2", nameRole: "Doors", cameraIDRole: "C_3,S_2/C_7" }] })
        DataIntegratorPlugin.returns = { getDataSourceModel: sources }
        compare(DataIntegratorUtility.isBindingCamera(data.id), data.bound)
        DataIntegratorPlugin.returns = { getDataSourceModel: null }
        compare(DataIntegratorUtility.isBindingCamera(data.id), false)
    }
}
