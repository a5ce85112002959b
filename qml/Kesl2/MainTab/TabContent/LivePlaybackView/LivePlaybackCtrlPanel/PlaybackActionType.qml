pragma Singleton
import QtQuick 2.15

// How a play request fills the video panel: into the next free cells or over the cells under the
// drop. The tokens are made fresh for each run and only compared for identity.
QtObject {
    readonly property string playToFill: core.guid()
    readonly property string playToReplace: core.guid()

    readonly property QtObject core: QtObject {
        function guid() {
            return "{xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx}".replace(/[xy]/g, function (c) {
                var r = Math.floor(Math.random() * 16)
                return (c === "x" ? r : (r & 0x3) | 0x8).toString(16)
            })
        }
    }
}
