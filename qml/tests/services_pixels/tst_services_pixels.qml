import QtQuick 2.15
import QtQuick.Controls 1.4
import QtQuick.Window 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/UserPermission"
import "qrc:/Kesl2/js/StdModelUtility.js" as StdModelUtility

// What the fixture models and the permission flags look like in real views: an expanded
// TreeView over the standard topology, a list of the camera model and texts bound to the flags.
TestCase {
    id: tc
    name: "ServicesPixels"
    width: 1000
    height: 1060
    // A test case draws nothing unless made visible.
    visible: true
    when: windowShown

    readonly property int rowHeight: _GProperty_.kvTreeView.rowHeight
    property var models: ({})
    property var tree: null

    Rectangle {
        id: scene
        width: 1000
        height: 1060
        color: "#202225"

        TreeView {
            id: treeView
            x: 0; y: 0; width: 420; height: 1060
            headerVisible: false
            backgroundVisible: false
            alternatingRowColors: false
            model: tc.tree
            TableViewColumn { role: "idRole"; width: 400 }
            rowDelegate: Rectangle { height: tc.rowHeight; color: styleData.row % 2 ? "#2b2d31" : "#26282c" }
            itemDelegate: Text {
                objectName: "nodeText"
                text: styleData.value === "" ? "(root)" : styleData.value
                textFormat: Text.PlainText
                color: "#e6e6e6"
                font.pixelSize: 16
                verticalAlignment: Text.AlignVCenter
            }
        }

        ListView {
            id: cameraList
            x: 440; y: 0; width: 300; height: 1060
            interactive: false
            model: tc.models.camera || null
            delegate: Rectangle {
                width: 300; height: tc.rowHeight
                color: relayPathRole === "" ? "#1e4d2b" : "#1e2f4d"
                Text {
                    anchors.fill: parent
                    anchors.leftMargin: 6
                    text: nameRole
                    textFormat: Text.PlainText
                    color: "#ffffff"
                    font.pixelSize: 16
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }

        Column {
            id: permissions
            x: 760; y: 0; width: 240
            spacing: 2
            Repeater {
                model: [{ name: "Live", flag: "hasLive" }, { name: "Playback", flag: "hasPlayback" },
                        { name: "Setting", flag: "hasSetting" }, { name: "Alarm operation", flag: "hasAlarmOperation" }]
                Rectangle {
                    width: 240; height: tc.rowHeight
                    color: UserPermission[modelData.flag] ? "#2ecc71" : "#c0392b"
                    Text {
                        anchors.centerIn: parent
                        text: modelData.name + (UserPermission[modelData.flag] ? ": yes" : ": no")
                        textFormat: Text.PlainText
                        font.pixelSize: 16
                    }
                }
            }
        }
    }

    function walkIds(model, parent, out) {
        for (var r = 0; r < model.rowCount(parent); ++r) {
            var i = model.index(r, 0, parent)
            out.push(model.data(i, 257))
            walkIds(model, i, out)
        }
        return out
    }

    function expandAll(model, parent) {
        for (var r = 0; r < model.rowCount(parent); ++r) {
            var i = model.index(r, 0, parent)
            if (model.hasChildren(i)) {
                treeView.expand(i)
                expandAll(model, i)
            }
        }
    }

    function shownNodeTexts() {
        var found = []
        var visit = function (item) {
            for (var k = 0; k < item.children.length; ++k) {
                var c = item.children[k]
                if (c.objectName === "nodeText" && c.visible && c.text !== "") {
                    var p = c.mapToItem(treeView, 0, 0)
                    if (p.y >= 0 && p.y < treeView.height)
                        found.push({ text: c.text, y: p.y, item: c })
                }
                visit(c)
            }
        }
        visit(treeView)
        found.sort(function (a, b) { return a.y - b.y })
        return found
    }

    function initTestCase() {
        models = benchControl.loadTopology("topology")
        tree = modelFixture.hierarchical(models.standardTopology)
        UserManagementPlugin.permissionList = [0, 1, 3]
        expandAll(tree, tree.index(-1, -1))
    }

    function test_tree_list_and_permissions() {
        var ids = walkIds(tree, tree.index(-1, -1), []).map(function (id) { return id === "" ? "(root)" : id })
        tryVerify(function () { return shownNodeTexts().length === ids.length }, 5000,
                  "every row drawn: " + JSON.stringify(shownNodeTexts().map(function (s) { return s.text })))
        var shown = shownNodeTexts()
        compare(shown.map(function (s) { return s.text }), ids)
        // The first row's text sits inside the first row, rows are rowHeight apart.
        verify(shown[0].y >= 0 && shown[0].y < rowHeight, "first row text at " + shown[0].y)
        compare(shown[1].y - shown[0].y, rowHeight)
        var depth = StdModelUtility.findIndex(tree, undefined, 257, "S_2/S_3/C_1")
        verify(depth !== undefined)

        compare(cameraList.count, 24)
        verify(benchControl.drawNow(scene), "a frame drawn")
        var image = grabImage(scene)
        image.save(benchControl.screenshotPath("tree_list_permissions"))

        // Camera rows: the root station's seventeen cameras, then those of sub-stations.
        compare(String(image.pixel(440 + 290, rowHeight * 0 + 2)), "#1e4d2b")
        compare(String(image.pixel(440 + 290, rowHeight * 16 + 2)), "#1e4d2b")
        compare(String(image.pixel(440 + 290, rowHeight * 17 + 2)), "#1e2f4d")
        // Permissions [0, 1, 3]: live and playback granted, setting not, alarm operation granted.
        var stride = rowHeight + 2
        compare(String(image.pixel(760 + 3, 3)), "#2ecc71")
        compare(String(image.pixel(760 + 3, stride + 3)), "#2ecc71")
        compare(String(image.pixel(760 + 3, 2 * stride + 3)), "#c0392b")
        compare(String(image.pixel(760 + 3, 3 * stride + 3)), "#2ecc71")
        // Tree rows alternate their colours at rowHeight.
        compare(String(image.pixel(410, 2)), "#26282c")
        compare(String(image.pixel(410, rowHeight + 2)), "#2b2d31")

        verify(benchControl.compareToReference(benchControl.screenshotPath("tree_list_permissions"),
                                               "tree_list_permissions.png", { fraction: 0.002, step: 24 }))
    }

    function test_reference_comparison_refuses_a_changed_picture() {
        UserManagementPlugin.permissionList = [0, 1, 2, 3]
        benchControl.waitForFrame(scene)
        var changed = benchControl.screenshotPath("tree_list_permissions_changed")
        grabImage(scene).save(changed)
        // One permission box turned green: about 0.8 % of the picture.
        verify(!benchControl.compareToReference(changed, "tree_list_permissions.png", { fraction: 0.002, step: 24 }))
        verify(benchControl.compareToReference(changed, "tree_list_permissions.png", { fraction: 0.02, step: 24 }))
        verify(!benchControl.compareToReference(changed, "no_such_reference.png"))
        UserManagementPlugin.permissionList = [0, 1, 3]
    }

    Component {
        id: subWindow
        Window {
            width: 120; height: 80
            color: "#3366cc"
            Rectangle { x: 10; y: 10; width: 40; height: 30; color: "#f1c40f" }
        }
    }

    function test_grab_of_a_sub_window() {
        var w = createTemporaryObject(subWindow, tc)
        w.show()
        tryVerify(function () { return w.visible })
        benchControl.waitForFrame(w.contentItem)
        var image = benchControl.grabWindow(w)
        verify(benchControl.compareToReference(image, "sub_window.png", { fraction: 0, step: 8 }))
        ignoreWarning("grabWindow: not a window")
        verify(!benchControl.compareToReference(benchControl.grabWindow(scene), "sub_window.png"))
    }
}
