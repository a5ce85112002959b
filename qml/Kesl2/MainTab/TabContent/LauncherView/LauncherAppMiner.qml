pragma Singleton
import QtQuick 2.15
import "../../../Common"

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
        folderMiner.reload()
    }

    ProfileFolderMiner {
        id: folderMiner
        folder: Qt.resolvedUrl("Apps") + "/"
        onMined: d.group(profiles)
    }

    QtObject {
        id: d
        property var categories: []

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

        function group(made) {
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
            d.categories = categories
            miner.finishMining()
        }
    }
}
