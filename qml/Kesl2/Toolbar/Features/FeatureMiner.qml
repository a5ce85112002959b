import QtQuick 2.15
import KExtension.Preferences 1.0
import "."
import "../../Common"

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
    readonly property var profiles: folderMiner.profiles

    signal done()

    // Lists the folder again (a resource registered since then adds its files) and mines it.
    function reload() {
        folderMiner.reload()
    }

    ProfileFolderMiner {
        id: folderMiner
        folder: Qt.resolvedUrl("Profile") + "/"
        keepOnEmptyListing: true
        onMined: d.read(profiles)
    }

    QtObject {
        id: d
        property var groups: []
        property var buttons: []
        property var tabs: []

        function read(made) {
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
            d.groups = groups
            d.buttons = buttons
            d.tabs = tabs
            miner.done()
        }
    }
}
