import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/ConfigCommon"
import "qrc:/Kesl2/MainTab/TabContent/ConfigurationView"

// The settings page frame: the question before unsaved changes are abandoned (alone and inside the
// settings hub), and the settings scroll area.
TestCase {
    id: tc
    name: "ConfigPage"
    width: 1000
    height: 700
    visible: true
    when: windowShown

    Component { id: pageComponent; ConfigPage { width: 400; height: 300 } }
    Component { id: hubComponent; ConfigurationView { width: 1000; height: 700 } }
    Component {
        id: scrollComponent
        ConfigPageScrollArea {
            width: 300
            height: 200
            Rectangle { width: 600; height: 800; color: "#808080" }
        }
    }
    Component { id: spyComponent; SignalSpy {} }

    function box(page) { return findChild(page, "configPageAbortBox") }
    function button(b, name) { return findChild(b.contentItem, name) }
    // The page's question, shown and slid in.
    function shownBox(page) {
        var b = null
        tryVerify(function () { b = box(page); return b !== null && b.visible })
        tryCompare(b, "msgState", "READY")
        return b
    }

    function test_clean_page_runs_at_once() {
        var page = createTemporaryObject(pageComponent, tc)
        var ran = 0
        compare(page.actionDirtyCheck(function () { ++ran }), false)
        compare(ran, 1)
        compare(page.actionDirtyCheckWithCancel(function () { ++ran }, function () { ran += 10 }), false)
        compare(ran, 2)
        compare(box(page), null)
    }

    // A dirty page asks over its host window; each way out of the box runs what belongs to it.
    function test_dirty_page_asks_data() {
        return [
            { tag: "abort", button: "btnAction", withCancel: false, action: 1, cancel: 0 },
            { tag: "abort with a cancel action", button: "btnAction", withCancel: true, action: 1, cancel: 0 },
            { tag: "cancel with a cancel action", button: "btnCancel", withCancel: true, action: 0, cancel: 1 },
            { tag: "cancel", button: "btnCancel", withCancel: false, action: 0, cancel: 0 },
            { tag: "title bar close", button: "btnClose", withCancel: true, action: 0, cancel: 0 },
        ]
    }
    function test_dirty_page_asks(d) {
        var page = createTemporaryObject(pageComponent, tc, { hasDirty: true })
        var ran = { action: 0, cancel: 0 }
        var action = function () { ++ran.action }
        var asked = d.withCancel ? page.actionDirtyCheckWithCancel(action, function () { ++ran.cancel })
                                 : page.actionDirtyCheck(action)
        compare(asked, true)
        compare(ran.action, 0)
        var b = shownBox(page)
        compare(b.hostWindow, keslWin)
        compare(b.messageTxtInfo.text, "Abort this setup?")
        compare(b.actionBtnInfo.text, "Abort")
        compare(b.x, Math.round(keslWin.x + (keslWin.width - b.width) / 2))
        mouseClick(button(b, d.button))
        tryCompare(b, "visible", false)
        compare(ran.action, d.action)
        compare(ran.cancel, d.cancel)
        // a later question runs only its own action
        page.actionDirtyCheck(function () { ran.action += 100 })
        b = shownBox(page)
        mouseClick(button(b, "btnAction"))
        tryCompare(b, "visible", false)
        compare(ran.action, d.action + 100)
        compare(ran.cancel, d.cancel)
    }

    // Inside the settings hub: the dashboard button asks the page; closing the box keeps the page
    // and its change, Abort goes to the dashboard.
    function test_settings_hub_asks_before_leaving() {
        var hub = createTemporaryObject(hubComponent, tc)
        hub.frame.open(0, [{ panelSrcRole: Qt.resolvedUrl("ConfigTestPage.qml"), titleRole: "Test page",
                             nameRole: "Test page", folderNameRole: "TestPage" }], false)
        var page = hub.frame.page
        compare(page.objectName, "configTestPage")
        compare(page.rootPanel, hub)
        verify(!hub.hasDirty)
        page.field.text = "camera 2"
        verify(hub.hasDirty)
        var back = findChild(hub, "configBackButton")
        mouseClick(back, 5, 5)
        var b = shownBox(page)
        mouseClick(button(b, "btnClose"))
        tryCompare(b, "visible", false)
        verify(hub.frame.opened)
        compare(hub.frame.page, page)
        compare(page.field.text, "camera 2")
        mouseClick(back, 5, 5)
        b = shownBox(page)
        mouseClick(button(b, "btnAction"))
        tryCompare(hub.frame, "opened", false)
        verify(findChild(hub, "configOverview").visible)
    }

    // The settings bundle's pages are built on the same frame, from the program's resources.
    function test_bundle_pages_share_the_frame() {
        var hub = createTemporaryObject(hubComponent, tc)
        hub.frame.open(0, [{ panelSrcRole: "qrc:/QMLPlugins/Senvarro/QML/SiteManagement/SiteManagement.qml",
                             titleRole: "Sites", nameRole: "Sites", folderNameRole: "SiteManagement" }], false)
        var page = hub.frame.page
        compare(page.objectName, "senvarroPage")
        compare(page.warningMsgBoxObjName, "configPageAbortBox")
        compare(typeof page.actionDirtyCheckWithCancel, "function")
        compare(page.rootPanel, hub)
    }

    function test_scroll_area() {
        var s = createTemporaryObject(scrollComponent, tc)
        compare(s.barWidth, 11)
        verify(findChild(s, "verticalBarColumn").visible)
        verify(!findChild(s, "horizontalBarRow").visible)
        verify(s.showMoreContentLine)
        verify(String(s.upwardBtn.iconSource).endsWith("btn_global_upward_black.svg"))
        verify(String(s.downwardBtn.iconSource).endsWith("btn_global_downward_black.svg"))
        verify(!s.activeFocus)
        mouseClick(s, 100, 100)
        verify(s.activeFocus)
    }
}
