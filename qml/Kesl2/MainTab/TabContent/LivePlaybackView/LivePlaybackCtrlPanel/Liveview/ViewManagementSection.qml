import QtQuick 2.15
import "../../../../../fonts"

// The saved views section until the views panel lands: it shows how many views there are and
// takes the panel's answers (the view to select, a failed rename) so the requests can be followed.
Item {
    id: root

    property var viewModel: null
    property bool saveBtnEnabled: false
    property bool saveBtnVisible: false
    property bool saveBtnOnListVisible: false
    property bool viewListVisible: false
    property var hostWindow: null
    property string selectedViewId: ""
    property int lastRenameError: 0
    property string lastAddedViewId: ""

    signal applyView(string viewId)
    signal viewClicked(string viewId)
    signal saveCurrentView()
    signal renameView(string viewId, string name)
    signal removeView(string viewId, int row)
    signal filterChanged(string text)

    function selectView(viewId) { selectedViewId = viewId }
    function viewAdded(viewId) { lastAddedViewId = viewId }
    function renameFailed(errorCode) { lastRenameError = errorCode }

    Text {
        objectName: "viewSectionPlaceholder"
        anchors.centerIn: parent
        text: qsTr("Saved views")
        color: "#8a8f94"
        font.family: RobotoRegular.name
        font.pixelSize: 14
    }
}
