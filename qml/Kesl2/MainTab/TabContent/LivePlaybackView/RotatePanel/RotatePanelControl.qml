import QtQuick 2.15
import "../../../../js/SequenceName.js" as SequenceName

// Opens the detail panel for a tour (only for a user with camera tour settings): a new tour gets
// the next free "Tour Name" of the sequence; an existing one its name and its views in order.
QtObject {
    id: root

    property TourLogic logic: null
    property var tourModel: null
    property var detailPanel: null

    signal createTourPanelOpened()

    // The settings the detail panel opens with; null when the user may not set tours up.
    function detailSettings(tourId) {
        if (!logic || !logic.maySetUp)
            return null
        var id = tourId === undefined || tourId === null ? "" : String(tourId)
        if (id === "")
            return { tourId: "", tourName: SequenceName.generate(tourNames(), "Tour Name"), viewList: [] }
        var m = tourModel
        var name = m && typeof m.FindItemValue === "function" ? m.FindItemValue(id, "nameRole") : undefined
        var views = m && typeof m.FindItemValue === "function" ? m.FindItemValue(id, "viewListRole") : undefined
        return { tourId: id, tourName: name === undefined || name === null ? "Tour Name" : String(name),
                 viewList: Array.isArray(views) ? views : [] }
    }
    function tourNames() {
        var m = tourModel, out = []
        if (!m || typeof m.rowCount !== "function")
            return out
        for (var r = 0; r < m.rowCount(); ++r)
            out.push(String(m.data(m.index(r, 0), 258)))
        return out
    }
}
