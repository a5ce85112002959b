import QtQuick 2.15
import QtQuick.Window 2.15
import "../../../../Common/Button"
import "../../../../Common/DialogBox"
import "../../../../Common/InputBox"
import "../../../../Common/Tooltip"
import "../../../../fonts"
import "."

// Builds or edits a tour: its name, its views in showing order with their durations, and the
// button that saves it. Views come from the views list (addView); the list is kept current with
// the view plug-in's notices. `tourId` empty: a new tour.
//
//     TourDetailPanel { tourId: ""; tourName: "Tour Name 3"; onSave: plugin.createTour(name, viewList) }
TourPanelBackground {
    id: root

    property string tourId: ""
    property string tourName: "Tour Name"
    readonly property bool isEditingMode: tourId !== ""
    property int defaultDuration: 5
    // how long the server's answer to a save may take: an answer that never comes ends in a warning
    // and an enabled button, not a busy ring for ever (tests lower it)
    property int answerDeadline: 30000
    // Asked for a view's record: (viewId) -> { name, layout } or null.
    property var viewInfoOf: null
    readonly property alias views: viewsModel
    readonly property alias viewList: list
    readonly property alias nameBox: nameBox
    readonly property alias actionButton: action
    // the duration question while it is open
    readonly property var durationDialog: core.durationDialog

    // Sends the tour; returns whether the request went out.
    signal save(string name, var viewList)
    signal cancelClicked()
    signal switchView(string viewId)
    // The action button's animation after a saved tour has ended.
    signal saved()

    // Appends a view with the default duration and makes it current.
    function addView(viewId, duration) {
        var info = typeof viewInfoOf === "function" ? viewInfoOf(String(viewId)) : null
        if (!info)
            return false
        viewsModel.append({ durationRole: duration === undefined ? defaultDuration : duration, idRole: String(viewId),
                            layoutRole: info.layout || null, nameRole: info.name })
        list.currentIndex = viewsModel.count - 1
        return true
    }
    // The tour's views in order, none current.
    function loadViews(viewList) {
        viewsModel.clear()
        ;(viewList || []).forEach(function (v) {
            var info = typeof viewInfoOf === "function" ? viewInfoOf(String(v.viewID)) : null
            if (info)
                viewsModel.append({ durationRole: Number(v.viewDuration) || defaultDuration, idRole: String(v.viewID),
                                    layoutRole: info.layout || null, nameRole: info.name })
        })
        list.currentIndex = -1
        core.shownViewId = ""
    }
    function viewListForSaving() {
        var out = []
        for (var i = 0; i < viewsModel.count; ++i) {
            var v = viewsModel.get(i)
            out.push({ viewDuration: v.durationRole, viewID: v.idRole })
        }
        return out
    }
    function setDuration(row, duration, toAllViews) {
        for (var i = 0; i < viewsModel.count; ++i)
            if (toAllViews || i === row)
                viewsModel.setProperty(i, "durationRole", duration)
    }
    function viewDeleted(viewId) {
        for (var i = viewsModel.count - 1; i >= 0; --i)
            if (viewsModel.get(i).idRole === String(viewId))
                viewsModel.remove(i)
    }
    function viewUpdated(viewId) {
        var info = typeof viewInfoOf === "function" ? viewInfoOf(String(viewId)) : null
        if (!info)
            return
        for (var i = 0; i < viewsModel.count; ++i)
            if (viewsModel.get(i).idRole === String(viewId)) {
                viewsModel.setProperty(i, "nameRole", info.name)
                viewsModel.setProperty(i, "layoutRole", info.layout || null)
            }
    }
    // The plug-in's answer to the save; one coming after the deadline changes nothing.
    function saveAnswered(success, errorCode) {
        if (action.status !== "processing")
            return
        deadline.stop()
        if (success) {
            action.done()
            return
        }
        action.stop()
        if (String(errorCode) === "-2")
            nameWarning.show()
        else
            action.failure()
        nameBox.inputBoxTxtInfo.forceActiveFocus()
    }

    ListModel { id: viewsModel }
    QtObject {
        id: core
        property string shownViewId: ""
        property var durationDialog: null
        // the last save ended at the deadline, unanswered
        property bool unanswered: false
    }
    Timer {
        id: deadline
        interval: root.answerDeadline
        onTriggered: {
            if (action.status !== "processing")
                return
            core.unanswered = true
            action.stop()
            action.failure()
        }
    }

    InputBox {
        id: nameBox
        objectName: "tourNameBox"
        x: 86
        y: 25
        width: 200
        height: 24
        hintText: qsTr("Tour name")
        text: root.tourName
        onTextChanged: nameWarning.hide()
    }
    WarningTip {
        id: nameWarning
        objectName: "tourNameWarning"
        text: qsTr("Name already exists")
        enableAutoDisappear: false
        arrowX: nameBox.x + nameBox.width + 10
        arrowY: nameBox.y + nameBox.height / 2
        arrowDirection: direct.right
        z: 10
    }

    AnimatedImage {
        objectName: "tourViewHint"
        y: 38
        anchors.horizontalCenter: parent.horizontalCenter
        visible: !root.isEditingMode && viewsModel.count === 0
        source: visible ? "../../../../img/viewHint.gif" : ""
    }
    Text {
        objectName: "tourViewHintText"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 30
        anchors.horizontalCenter: parent.horizontalCenter
        visible: !root.isEditingMode && viewsModel.count === 0
        text: qsTr("Click views to add a tour")
        color: "#fefefe"
        opacity: 0.7
        font.family: RobotoRegular.name
        font.pixelSize: 14
    }

    ViewsInTourList {
        id: list
        objectName: "viewsInTourList"
        x: 50
        y: 60
        width: Math.max(0, buttons.x - 20 - x)
        height: 70
        model: viewsModel
        onCurrentIndexChanged: {
            if (currentIndex < 0 || currentIndex >= viewsModel.count)
                return
            var id = viewsModel.get(currentIndex).idRole
            if (id !== core.shownViewId) {
                core.shownViewId = id
                root.switchView(id)
            }
        }
        onScrolled: menuLoader.active = false
        onRemoveClicked: viewsModel.remove(index)
        onDurationEdited: viewsModel.setProperty(index, "durationRole", duration)
        onTileRightClicked: {
            menuLoader.active = true
            var m = menuLoader.item
            var bounds = root.Window.contentItem ? root.Window.contentItem : root
            var p = tile.mapToItem(bounds, mouseX, mouseY)
            m.parent = bounds
            m.z = 1000
            m.index = index
            m.x = Math.max(0, Math.min(p.x, bounds.width - m.width))
            m.y = Math.max(0, Math.min(p.y, bounds.height - m.height))
            m.open()
        }
    }

    Column {
        id: buttons
        x: root.width - 50 - width
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        ProcessingButton {
            id: action
            objectName: "tourActionButton"
            width: 125
            minBtnWidth: 90
            minBtnHeight: 64
            statusIconPosition: "left"
            tipPosition: "left"
            disabledColor: "#1affffff"
            enabled: viewsModel.count > 0
            text: root.isEditingMode ? qsTr("Apply") : qsTr("Add tour")
            failureTipText: core.unanswered ? qsTr("The server did not answer. Please try again.")
                                            : root.isEditingMode ? qsTr("Failed to apply") : qsTr("Failed to add tour")
            onClicked: {
                core.unanswered = false
                deadline.restart()
                var name = nameBox.text === "" ? qsTr("Tour name") : nameBox.text
                root.save(name, root.viewListForSaving())
            }
            onApplyAnimFinished: root.saved()
        }
        TextButton {
            objectName: "tourCancelButton"
            anchors.right: parent.right
            width: Math.max(90, implicitWidth)
            text: qsTr("Cancel")
            buttonColor: "transparent"
            borderWidth: 1
            borderColor: "#80ffffff"
            onClicked: root.cancelClicked()
        }
    }

    Loader {
        id: menuLoader
        active: false
        sourceComponent: TourDetailRightClickMenu {
            onDeleteClicked: if (index >= 0 && index < viewsModel.count) viewsModel.remove(index)
            onDurationClicked: {
                if (index < 0 || index >= viewsModel.count)
                    return
                core.durationDialog = durationComponent.createObject(root, { row: index,
                    duration: String(viewsModel.get(index).durationRole) })
                core.durationDialog.open()
            }
            onClosed: Qt.callLater(function () { menuLoader.active = false })
        }
    }
    Component {
        id: durationComponent
        RotateDurationDialogBox {
            id: dlg
            property int row: -1
            onSetDuration: {
                root.setDuration(row, duration, toAllViews)
                close()
                destroy()
            }
            onBtnCancelClicked: destroy()
            onClosing: destroy()
            Component.onDestruction: if (core.durationDialog === dlg) core.durationDialog = null
        }
    }
}
