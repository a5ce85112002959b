import QtQuick 2.15
import ".."
import "../../Common/Matrix"

// The base of every tab's view. The toolbar places it in the main window (screenIndex -1) or in a
// screen window; Ctrl+W anywhere inside (that the focused item does not take) asks the toolbar to
// close the tab.
FocusScope {
    id: root

    property string uid: ""
    property int screenIndex: -1
    property var hostWindow: null
    property int tabType: MainTabType.none
    property int operationType: OperationType.playView
    // Set by the toolbar at creation: the user may only watch live, or only play back.
    property bool isLiveOnly: false
    property bool isPlaybackOnly: false

    signal closeTabHotKeyPressed()
    signal openAudioControlPanel(var nodeId)
    signal talkToCamera(var nodeId, bool isLive)
    signal focusCellPlayTypeChanged(var nodeId, var type)

    // Keys the focused item inside leaves unhandled come up to the view.
    Keys.onPressed: {
        if (event.key === Qt.Key_W && (event.modifiers & Qt.ControlModifier)) {
            event.accepted = true
            closeTabHotKeyPressed()
        }
    }
}
