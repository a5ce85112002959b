import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/LayoutSetupPanel"
import "qrc:/Kesl2/VideoPanel"
import "LayoutChooserSuite.js" as Suite

// The test case of the layout-chooser tests: a chooser made per test over real tree models handed
// out by the layout plug-in fake, a server that is not a redundant one, nothing edited.
TestCase {
    id: tc
    width: 900
    height: 800
    visible: true
    when: windowShown

    property var models

    Component {
        id: chooser
        LayoutSetupPanel {}
    }
    readonly property Component chooserComponent: chooser
    Component { id: spyComponent; SignalSpy {} }

    function init() {
        ServerInfoPlugin.serverVersion = 2
        LastModifiedLayoutScheme.wasEdited = false
        models = Suite.useModels([])
    }
    function cleanup() {
        LayoutManagerPlugin.returns = {}
        LayoutManagerPlugin.clearCalls()
        ServerInfoPlugin.serverVersion = 2
        LastModifiedLayoutScheme.wasEdited = false
    }

    // A chooser over these custom layouts (C_1 .. C_<count>).
    function makeChooser(customCount) {
        models = Suite.useModels(Suite.customRows(customCount || 0))
        return show(createTemporaryObject(chooser, tc))
    }
    // Waits for the chooser's first frame, the pointer away from it (beyond its right edge).
    function show(c) {
        verify(c !== null)
        mouseMove(tc, tc.width - 10, 10)
        benchControl.waitForFrame(c)
        return c
    }
    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function picture(chooser, layoutId) {
        var item = findChild(chooser, "layoutItem_" + layoutId)
        verify(item !== null, "no picture of " + layoutId)
        return item
    }
    function pictureArea(chooser, layoutId) { return findChild(picture(chooser, layoutId), "layoutPictureArea") }
    function callsOf(name) {
        return LayoutManagerPlugin.callsOf(name).map(function (c) { return c.args })
    }
    // Presses a picture and moves the pointer to (x, y) of the chooser in steps, holding it there.
    function dragPicture(chooser, layoutId, x, y) {
        var area = pictureArea(chooser, layoutId)
        var from = area.mapToItem(chooser, area.width / 2, area.height / 2)
        mousePress(chooser, from.x, from.y)
        for (var k = 1; k <= 6; ++k)
            mouseMove(chooser, from.x + (x - from.x) * k / 6, from.y + (y - from.y) * k / 6)
    }
    function centreOf(chooser, item) { return item.mapToItem(chooser, item.width / 2, item.height / 2) }
}
