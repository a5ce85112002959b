import QtQuick 2.15
import Qt.labs.folderlistmodel 2.15

// Lists a folder's profile documents (*Profile.qml, by name) and creates each one, again whenever the
// listing changes: the previous run's objects are destroyed first, and `mined` hands over the new ones.
Item {
    id: miner
    visible: false

    // The folder as a qrc: URL ending in "/" (the owner's Qt.resolvedUrl): the listing's own file::/ URLs
    // would break the profiles' relative imports.
    property string folder: ""
    // An empty listing keeps the last run's objects (a folder that is still being listed reads empty).
    property bool keepOnEmptyListing: false
    // The objects of the last run, in listing order.
    readonly property var profiles: d.profiles

    signal mined(var profiles)

    // Lists the folder again (a resource registered since then adds its files) and mines it.
    function reload() {
        var old = d.listing
        d.listing = listingComponent.createObject(miner)
        if (old)
            old.destroy()
    }

    QtObject {
        id: d
        property var listing: null
        property var profiles: []

        function mine() {
            // Always the current listing: Qt.callLater keeps only the last arguments of one turn, so a
            // late signal of a replaced listing would otherwise swallow the new listing's turn.
            var model = d.listing
            if (!model || model.status !== FolderListModel.Ready || (miner.keepOnEmptyListing && model.count === 0))
                return
            for (var p = 0; p < d.profiles.length; ++p)
                d.profiles[p].destroy()
            d.profiles = []
            var made = []
            for (var i = 0; i < model.count; ++i) {
                var name = model.get(i, "fileName")
                var component = Qt.createComponent(miner.folder + name)
                var object = component.status === Component.Ready ? component.createObject(miner) : null
                if (!object) {
                    console.log("create toolbar feature fail:", name, component.errorString())
                    continue
                }
                made.push(object)
            }
            d.profiles = made
            miner.mined(made)
        }
    }

    Component {
        id: listingComponent
        FolderListModel {
            id: listing
            folder: miner.folder
            nameFilters: ["*Profile.qml"]
            showDirs: false
            showDotAndDotDot: false
            sortField: FolderListModel.Name
            onCountChanged: Qt.callLater(d.mine)
            onStatusChanged: Qt.callLater(d.mine)
        }
    }

    Component.onCompleted: reload()
}
