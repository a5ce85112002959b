import QtQuick 2.15
import QtQuick.Window 2.15
import ".."
import "../.."
import "../../../Common"
import "../../../js/version.js" as Version

// The settings tab: an overview of the setting categories and a frame that shows one page of the
// settings bundle. Leaving or replacing a page asks the page about unsaved changes first.
MainTabContent {
    id: root

    objectName: "configMainPanel"
    tabType: MainTabType.setting

    readonly property bool hasDirty: !!(frame.page && frame.page.hasDirty)
    readonly property alias miner: miner
    readonly property alias frame: frame
    readonly property alias overview: overview
    readonly property real blockWidth: Math.max(overview.width / 6, Screen.width * 0.05)

    signal configContentReady(var content)

    // Lets the open page ask about unsaved changes, then runs `func` (at once without a page).
    function dirtyCheck(func) {
        var page = frame.page
        if (page && typeof page.actionDirtyCheck === "function")
            page.actionDirtyCheck(func)
        else
            func()
    }
    function forceRefreshCurrentConfigPanel() { frame.reloadPage() }
    function backToDashboard() { dirtyCheck(function () { frame.closeFrame() }) }

    // Opens the page of a folder in a category (after the first mining) and reports its content.
    function openConfigViewDirectly(categoryType, managementName) {
        if (!miner.mined) {
            d.pendingDirect = [categoryType, managementName]
            return
        }
        dirtyCheck(function () {
            var categories = miner.categories
            for (var i = 0; i < categories.length; ++i) {
                if (categories[i].categoryTypeRole !== categoryType)
                    continue
                var mgts = categories[i].mgtsRole
                for (var j = 0; j < mgts.length; ++j) {
                    if (mgts[j].folderNameRole === managementName) {
                        frame.open(j, mgts, false)
                        root.configContentReady(frame.page)
                        return
                    }
                }
            }
            root.configContentReady(null)
        })
    }
    // Opens a page of a category's list (the overview's buttons and the frame's list).
    function openPage(mgts, index) {
        if (frame.page && frame.mgts === mgts && frame.index === index)
            return
        if (frame.opened)
            dirtyCheck(function () { frame.open(index, mgts, false) })
        else
            frame.open(index, mgts, false)
    }

    QtObject {
        id: d
        property var pendingDirect: null
    }

    ConfigMiner {
        id: miner
        onFinishMining: {
            if (d.pendingDirect) {
                var p = d.pendingDirect
                d.pendingDirect = null
                root.openConfigViewDirectly(p[0], p[1])
            }
        }
    }

    Component.onCompleted: {
        var server = typeof ServerInfoPlugin !== "undefined" ? ServerInfoPlugin : null
        miner.ignoreList = miner.ignoreListFor(server ? server.serverVersion : 0, server ? server.isTakenOver : false)
    }

    Rectangle { anchors.fill: parent; color: "#232629" }

    // ---- overview
    Flow {
        id: overview
        objectName: "configOverview"
        visible: !frame.opened
        x: Math.round((root.width - width) / 2)
        y: 40
        width: Math.round(root.width * 0.8)
        Repeater {
            model: miner.categories
            delegate: Column {
                objectName: "configCategory_" + modelData.nameRole
                width: root.blockWidth
                spacing: 4
                Text {
                    objectName: "configCategoryButton"
                    width: parent.width
                    height: 48
                    verticalAlignment: Text.AlignVCenter
                    color: "#e6e6e6"
                    font.pixelSize: 16
                    elide: Text.ElideRight
                    text: qsTranslate("VariableTrans", modelData.nameRole)
                    MouseArea { anchors.fill: parent; onClicked: root.openPage(modelData.mgtsRole, 0) }
                }
                Repeater {
                    model: modelData.mgtsRole
                    delegate: Text {
                        objectName: "configPageButton_" + modelData.folderNameRole
                        width: parent.width
                        height: 38
                        verticalAlignment: Text.AlignVCenter
                        color: "#a0a4a8"
                        font.pixelSize: 13
                        elide: Text.ElideRight
                        text: qsTranslate("VariableTrans", modelData.nameRole)
                        MouseArea {
                            anchors.fill: parent
                            onClicked: root.openPage(miner.categories[categoryIndex].mgtsRole, index)
                        }
                        readonly property int categoryIndex: parent ? parent.categoryIndex : 0
                    }
                }
                readonly property int categoryIndex: index
            }
        }
    }

    // ---- page frame
    Item {
        id: frame
        objectName: "configPanel"
        anchors.fill: parent
        visible: opened

        property bool opened: false
        property var mgts: []
        property int index: -1
        readonly property var page: loader.item
        readonly property bool listShown: opened && mgts.length > 1

        function open(i, list, force) {
            if (i < 0 || i >= list.length) {
                var text = "open index: " + i + " is excessive setting list count: " + list.length
                if (typeof framework !== "undefined" && framework && framework.LogError)
                    framework.LogError(text, "Kesl2", "Configuration Panel")
                return
            }
            if (!list[i].panelSrcRole)
                return
            mgts = list
            index = i
            loader.source = ""
            loader.source = list[i].panelSrcRole
            opened = true
        }
        function closeFrame() {
            loader.source = ""
            opened = false
            index = -1
            mgts = []
        }
        function reloadPage() {
            if (!opened)
                return
            var src = loader.source
            loader.source = ""
            loader.source = src
        }

        Rectangle {
            id: titleBar
            width: parent.width
            height: 40
            color: "#181a1c"
            Text {
                objectName: "configBackButton"
                x: 12
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                color: "#1c8cd4"
                font.pixelSize: 14
                text: "< " + qsTr("Settings")
                MouseArea { anchors.fill: parent; onClicked: root.backToDashboard() }
            }
            Text {
                objectName: "configTitle"
                anchors.centerIn: parent
                color: "#e6e6e6"
                font.pixelSize: 15
                text: frame.index >= 0 ? qsTranslate("VariableTrans", frame.mgts[frame.index].titleRole) : ""
            }
        }
        Column {
            id: pageList
            objectName: "configPageList"
            visible: frame.listShown
            y: titleBar.height
            width: visible ? 200 : 0
            Repeater {
                model: frame.listShown ? frame.mgts : []
                delegate: Rectangle {
                    objectName: "configListItem_" + modelData.folderNameRole
                    width: 200
                    height: 38
                    color: index === frame.index ? "#1c8cd4" : "transparent"
                    Text {
                        x: 12
                        height: parent.height
                        verticalAlignment: Text.AlignVCenter
                        color: "#e6e6e6"
                        text: qsTranslate("VariableTrans", modelData.nameRole)
                    }
                    MouseArea { anchors.fill: parent; onClicked: root.openPage(frame.mgts, index) }
                }
            }
        }
        Loader {
            id: loader
            objectName: "configPageLoader"
            x: pageList.width
            y: titleBar.height
            width: parent.width - x
            height: parent.height - y
            onLoaded: {
                if ("hostWindow" in item)
                    item.hostWindow = root.hostWindow
                if ("rootPanel" in item)
                    item.rootPanel = root
            }
        }
        Connections {
            target: loader.item
            ignoreUnknownSignals: true
            function onClose() { frame.reloadPage() }
        }
    }

    Text {
        objectName: "configVersion"
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottomMargin: 8
        opacity: 0.4
        color: "#e6e6e6"
        visible: !frame.opened
        text: Version.getVersion(typeof ClientSettingsPlugin !== "undefined" ? ClientSettingsPlugin : null)
    }
}
