pragma Singleton
import QtQuick 2.15
import Qt.labs.folderlistmodel 2.15

// Finds the launcher's applications: every profile document of Apps/ is created and the ones the
// user may open are grouped by category, each category in type order; empty categories are left out.
Item {
    id: miner
    visible: false

    // [{ categoryNameRole, categoryRole, itemsRole: [{ appTypeRole, ... }] }]
    readonly property var categories: d.categories

    signal finishMining()

    // Lists the folder again and mines it (the toolbar calls it at every sign-in).
    function reload() {
        var old = d.listing
        d.listing = listingComponent.createObject(miner)
        if (old)
            old.destroy()
    }

    QtObject {
        id: d
        // Always the qrc: folder: the listing's own file::/ URLs break the profiles' relative imports.
        readonly property string folder: Qt.resolvedUrl("Apps") + "/"
        property var listing: null
        property var categories: []
        property var profiles: []

        function item(p) {
            var tab = p.tab || {}
            return {
                appTypeRole: p.type,
                configCategoryTypeRole: tab.configCategoryType !== undefined ? tab.configCategoryType : 0,
                configFolderNameRole: tab.configFolderName !== undefined ? tab.configFolderName : "",
                descriptionRole: p.description,
                iconSourceRole: p.iconSource,
                nameRole: p.name,
                tabIconSourceRole: tab.iconSource !== undefined ? tab.iconSource : "",
                tabSourceRole: tab.source !== undefined ? tab.source : "",
                tabTipRole: tab.tipName !== undefined ? tab.tipName : "",
                tabTypeRole: tab.type,
                tabUniqueRole: tab.unique === true
            }
        }

        function mine(model) {
            // Always the current listing: Qt.callLater keeps only the last arguments of one turn, so a
            // late signal of a replaced listing would otherwise swallow the new listing's turn.
            model = d.listing
            if (!model || model.status !== FolderListModel.Ready)
                return
            for (var p = 0; p < d.profiles.length; ++p)
                d.profiles[p].destroy()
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
            var sorted = made.slice()
            sorted.sort(function (a, b) { return (a.category - b.category) || (a.type - b.type) })
            var categories = []
            for (var j = 0; j < sorted.length; ++j) {
                var app = sorted[j]
                if (app.hasPermmsion !== true)
                    continue
                var last = categories.length ? categories[categories.length - 1] : null
                if (!last || last.categoryRole !== app.category) {
                    last = { categoryNameRole: app.categoryName, categoryRole: app.category, itemsRole: [] }
                    categories.push(last)
                }
                last.itemsRole.push(d.item(app))
            }
            d.profiles = made
            d.categories = categories
            miner.finishMining()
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
            onCountChanged: Qt.callLater(d.mine, listing)
            onStatusChanged: Qt.callLater(d.mine, listing)
        }
    }

    Component.onCompleted: reload()
}
