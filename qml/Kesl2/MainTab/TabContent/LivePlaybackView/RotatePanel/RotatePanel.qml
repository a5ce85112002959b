import QtQuick 2.15
import "."

// The camera tours of the live tab, dropping down from under the toolbar: the tour panel (a tile
// per tour to start it, an add button) and over it the detail panel that builds or edits a tour.
// The tab places it under its toolbar (its size is the panels' size) and carries out `touring`
// (start that tour) and `switchView` (preview that view while editing).
//
//     RotatePanel { width: parent.width; height: 130; onTouring: tab.startTour(tourId) }
Item {
    id: root

    property var viewManagerPlugin: typeof ViewManagerPlugin !== "undefined" ? ViewManagerPlugin : null
    property alias logic: logic
    readonly property bool isOpened: tourDrop.active && tourDrop.fullyOpened
    readonly property bool isEditing: detailDrop.active
    readonly property string selectedTourId: core.selectedTourId
    readonly property var tourPanel: tourDrop.item
    readonly property var detailPanel: detailDrop.item
    readonly property int defaultDuration: 5

    signal touring(var tourId)
    signal createTourPanelOpened()
    signal switchView(string viewId)

    function open() {
        if (root.viewManagerPlugin)
            root.viewManagerPlugin.retrieveTour()
        tourDrop.openPanel()
    }
    function close() {
        if (detailDrop.active)
            detailDrop.closePanel()
        tourDrop.closePanel()
    }
    function addViewToCreatePanel(viewId) {
        if (detailDrop.item)
            detailDrop.item.addView(viewId, root.defaultDuration)
    }
    // Opens the detail panel for the tour (empty: a new one).
    function openDetailPanel(tourId) {
        var settings = control.detailSettings(tourId)
        if (!settings)
            return false
        core.pending = settings
        if (detailDrop.item)
            core.applyPending()
        detailDrop.openPanel()
        root.createTourPanelOpened()
        return true
    }
    function closeDetailPanel() { detailDrop.closePanel() }

    clip: true

    TourLogic { id: logic }
    RotatePanelControl {
        id: control
        logic: root.logic
        tourModel: core.tourModel
    }

    QtObject {
        id: core

        readonly property var tourModel: root.viewManagerPlugin ? root.viewManagerPlugin.getTourModel() : null
        property string selectedTourId: ""
        property var pending: null

        function viewModel() { return root.viewManagerPlugin ? root.viewManagerPlugin.getViewModel() : null }
        function dataOf(viewId) {
            var m = viewModel()
            if (!m || typeof m.FindItemValue !== "function")
                return undefined
            return m.FindItemValue(String(viewId), "dataRole")
        }
        // The cells of a view's layout, for the tour tiles; empty when the view is gone.
        function cellRectOf(viewId) {
            var data = dataOf(viewId)
            return data && data.layoutType && Array.isArray(data.layoutType.cellRect) ? data.layoutType.cellRect : []
        }
        function viewInfoOf(viewId) {
            var m = viewModel()
            if (!m || typeof m.FindItemValue !== "function")
                return null
            var name = m.FindItemValue(String(viewId), "nameRole")
            if (name === undefined || name === null)
                return null
            var data = m.FindItemValue(String(viewId), "dataRole")
            return { name: String(name), layout: data && data.layoutType ? data.layoutType : null }
        }
        function applyPending() {
            var d = detailDrop.item
            if (!d || !pending)
                return
            d.tourId = pending.tourId
            d.tourName = pending.tourName
            d.loadViews(pending.viewList)
            pending = null
        }
        function save(name, viewList) {
            var d = detailDrop.item
            var p = root.viewManagerPlugin
            var sent = !!p && (d.isEditingMode ? p.updateTour(d.tourId, name, viewList) : p.createTour(name, viewList))
            // not sent: answered at once, as the plug-in would have failed it
            if (!sent)
                d.saveAnswered(false, 1)
        }
    }

    DropDownPanel {
        id: tourDrop
        objectName: "tourDropDown"
        sourceComponent: TourPanel {
            objectName: "tourPanel"
            tourModel: core.tourModel
            logic: root.logic
            selectedTourId: core.selectedTourId
            pictureOf: core.cellRectOf
            onTourSelected: core.selectedTourId = tourId
            onAddClicked: root.openDetailPanel("")
            onPlayTour: root.touring(tourId)
            onEditTour: root.openDetailPanel(tourId)
            onDeleteTour: if (root.viewManagerPlugin) root.viewManagerPlugin.deleteTour(tourId)
        }
    }
    DropDownPanel {
        id: detailDrop
        objectName: "tourDetailDropDown"
        z: 1
        sourceComponent: TourDetailPanel {
            objectName: "tourDetailPanel"
            defaultDuration: root.defaultDuration
            viewInfoOf: core.viewInfoOf
            onSave: core.save(name, viewList)
            onCancelClicked: detailDrop.closePanel()
            onSaved: detailDrop.closePanel()
            onSwitchView: root.switchView(viewId)
        }
        onLoaded: core.applyPending()
    }

    Connections {
        target: root.viewManagerPlugin
        ignoreUnknownSignals: true
        function onAddTourResp(success, errorCode, tourID) {
            if (success && tourDrop.item)
                core.selectedTourId = String(tourID)
            if (detailDrop.item)
                detailDrop.item.saveAnswered(success, errorCode)
        }
        function onUpdateTourResp(success, errorCode) {
            if (detailDrop.item)
                detailDrop.item.saveAnswered(success, errorCode)
        }
        function onViewDeleted(viewID) {
            if (detailDrop.item)
                detailDrop.item.viewDeleted(viewID)
        }
        function onViewUpdated(viewID) {
            if (detailDrop.item)
                detailDrop.item.viewUpdated(viewID)
            if (tourDrop.item)
                tourDrop.item.list.refreshPicturesOf(String(viewID))
        }
    }
}
