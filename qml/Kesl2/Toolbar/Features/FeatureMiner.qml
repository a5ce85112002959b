import QtQuick 2.15
import Qt.labs.folderlistmodel 2.15
import KExtension.Preferences 1.0
import "."

// Finds what the client offers: every profile document of Profile/ is created and read into the
// toolbar's button groups, its buttons and the kinds of tab. A profile counts only when the
// preferences equip it and, for buttons, when it belongs to the running client.
Item {
    id: miner
    visible: false

    property int applicationFilter: ApplicationType.kesl2
    readonly property var toolbarGroup: d.groups
    readonly property var toolbarBtns: d.buttons
    readonly property var tabViews: d.tabs
    // The profile objects of the last run (the buttons' actions live in them).
    readonly property var profiles: d.profiles

    signal done()

    // Lists the folder again (a resource registered since then adds its files) and mines it.
    function reload() {
        var old = d.listing
        d.listing = listingComponent.createObject(miner)
        if (old)
            old.destroy()
    }

    QtObject {
        id: d
        // Always the qrc: folder: the listing's own file::/ URLs break the profiles' relative imports.
        readonly property string folder: Qt.resolvedUrl("Profile") + "/"
        property var listing: null
        property var groups: []
        property var buttons: []
        property var tabs: []
        property var profiles: []

        function mine(model) {
            // Always the current listing: Qt.callLater keeps only the last arguments of one turn, so a
            // late signal of a replaced listing would otherwise swallow the new listing's turn.
            model = d.listing
            if (!model || model.status !== FolderListModel.Ready || model.count === 0)
                return
            for (var p = 0; p < d.profiles.length; ++p)
                d.profiles[p].destroy()
            d.profiles = []
            d.groups = []
            d.buttons = []
            d.tabs = []

            var made = []
            for (var i = 0; i < model.count; ++i) {
                var name = model.get(i, "fileName")
                var component = Qt.createComponent(d.folder + name)
                var object = component.status === Component.Ready ? component.createObject(miner) : null
                if (!object) {
                    console.log("create toolbar feature fail:", name, component.errorString())
                    continue
                }
                made.push(object)
            }

            var groups = [], buttons = [], tabs = []
            for (var j = 0; j < made.length; ++j) {
                var profile = made[j]
                var g = profile.group
                if (g && g.equipped)
                    groups.push({ button: g.button, type: g.type })
                var t = profile.toolbar
                if (t && t.equipped && (t.appType & miner.applicationFilter)) {
                    buttons.push({ action: t.action, btnType: t.type, group: t.group,
                                   iconSource: t.iconSource, objectName: t.objectName !== undefined
                                                                         ? t.objectName : t.text,
                                   show: t.show === undefined ? true : t.show, subGroup: t.subGroup,
                                   text: t.text })
                }
                var tab = profile.tab
                if (tab) {
                    tabs.push({ iconSource: tab.iconSource, source: tab.source, tipName: tab.tipName,
                                unique: tab.unique === true, viewType: tab.type })
                }
            }
            groups.sort(function (a, b) { return a.type - b.type })
            buttons.sort(function (a, b) { return a.btnType - b.btnType })
            d.profiles = made
            d.groups = groups
            d.buttons = buttons
            d.tabs = tabs
            miner.done()
        }
    }

    Component {
        id: listingComponent
        FolderListModel {
            id: listing
            folder: d.folder
            nameFilters: ["*Profile.qml"]
            showDirs: false
            showDotAndDotDot: false
            sortField: FolderListModel.Name
            onCountChanged: Qt.callLater(d.mine, listing)
            onStatusChanged: Qt.callLater(d.mine, listing)
        }
    }

    Component.onCompleted: reload()
}
