import QtQuick 2.15
import "DecorationUtil.js" as DecorationUtil

// Says changed() whenever the rows of a model (anything else: never) are added, removed, moved,
// changed or reset.
Connections {
    property var model: null

    signal changed()

    target: DecorationUtil.formOf(model) === "model" ? model : null
    ignoreUnknownSignals: true
    function onRowsInserted() { changed() }
    function onRowsRemoved() { changed() }
    function onRowsMoved() { changed() }
    function onDataChanged() { changed() }
    function onModelReset() { changed() }
}
