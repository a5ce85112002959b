import QtQuick 2.15
import Qt.labs.folderlistmodel 2.15
import "../../../Common"
import "../../../Common/UserPermission"

// Finds the settings pages: each folder of Setting/ holds the Profile.qml of one page. Pages whose
// folder is in the ignore list, or whose profile is not equipped, are left out; categories keep
// their pages in page-type order.
Item {
    id: miner
    visible: false

    property var ignoreList: []
    // [{ categoryIconRole, categoryTypeRole, mgtsRole: [{ typeRole, panelSrcRole, ... }], nameRole }]
    readonly property var categories: d.categories
    readonly property bool mined: d.mined

    signal finishMining()

    // The folders a server and a user cannot have.
    function ignoreListFor(serverVersion, takenOver) {
        var l = []
        if (serverVersion === ServerVersion.redundant) {
            l = ["CameraManagement", "POS", "LocalDBManagement", "IOManagement", "RecordingOptions", "Backup",
                 "Failover", "AlarmManagement", "Network", "EMap", "DataIntegratorManagement"]
            if (takenOver)
                l.push("SiteManagement", "UserManagement")
        }
        var p = UserPermission
        var lacking = [
            [p.hasDeviceSettings, ["SiteManagement", "CameraManagement", "POS"]],
            [p.hasDiDoSettings, ["IOManagement"]],
            [p.hasDataBrennixSettings, ["DataIntegratorManagement"]],
            [p.hasAlarmSettings, ["AlarmManagement"]],
            [p.hasEMapSettings, ["EMap"]],
            [p.hasRecordingOptionsSettings, ["RecordingOptions"]],
            [p.hasBackupSettings, ["Backup"]],
            [p.hasFailoverSettings, ["Failover"]],
            [p.hasLocalDBSettings, ["LocalDBManagement"]],
            [p.hasSmtpSettings, ["Network"]],
            [p.hasMatrixSettings, ["MatrixManagement"]],
            [p.hasUserSettings, ["UserManagement"]]
        ]
        for (var i = 0; i < lacking.length; ++i) {
            if (!lacking[i][0])
                l = l.concat(lacking[i][1].filter(function (f) { return l.indexOf(f) < 0 }))
        }
        return l
    }

    function reload() {
        var old = d.listing
        d.listing = listingComponent.createObject(miner)
        if (old)
            old.destroy()
    }

    onIgnoreListChanged: if (d.listing) Qt.callLater(d.mine, d.listing)

    QtObject {
        id: d
        readonly property string folder: Qt.resolvedUrl("../../../Setting") + "/"
        property var listing: null
        property var categories: []
        property bool mined: false

        function mine(model) {
            // Always the current listing: Qt.callLater keeps only the last arguments of one turn, so a
            // late signal of a replaced listing would otherwise swallow the new listing's turn.
            model = d.listing
            if (!model || model.status !== FolderListModel.Ready)
                return
            var profiles = []
            for (var i = 0; i < model.count; ++i) {
                var name = model.get(i, "fileName")
                if (miner.ignoreList.indexOf(name) >= 0)
                    continue
                var component = Qt.createComponent(d.folder + name + "/Profile.qml")
                if (component.status !== Component.Ready)
                    continue
                var p = component.createObject(null)
                if (!p)
                    continue
                if (p.equipped)
                    profiles.push({ type: p.type, categoryName: p.categoryName, categoryIcon: p.categoryIcon,
                                    management: p.management })
                p.destroy()
            }
            profiles.sort(function (a, b) { return (a.type - b.type) || (a.management.type - b.management.type) })
            var categories = []
            for (var j = 0; j < profiles.length; ++j) {
                var q = profiles[j]
                var last = categories.length ? categories[categories.length - 1] : null
                if (!last || last.categoryTypeRole !== q.type) {
                    last = { categoryIconRole: q.categoryIcon, categoryTypeRole: q.type, mgtsRole: [],
                             nameRole: q.categoryName }
                    categories.push(last)
                }
                var m = q.management
                last.mgtsRole.push({ typeRole: m.type, panelSrcRole: String(m.panelSrc), iconRole: m.icon,
                                     nameRole: m.name, titleRole: m.title, folderNameRole: m.folderName })
            }
            d.categories = categories
            d.mined = true
            miner.finishMining()
        }
    }

    Component {
        id: listingComponent
        FolderListModel {
            id: listing
            folder: d.folder
            showDirs: true
            showFiles: false
            showDotAndDotDot: false
            onCountChanged: Qt.callLater(d.mine, listing)
            onStatusChanged: Qt.callLater(d.mine, listing)
        }
    }

    Component.onCompleted: reload()
}
