import QtQuick 2.15
import "../../Common/ScreenViewer"
import "../../Common/ScreenWindow"
import "../../fonts"
import "."

// The send-to-screen map: every screen of the desktop as a box, arranged as on the desktop, onto
// which a dragged tab is dropped to send it to that screen.
Rectangle {
    id: root

    property var screenInfoList: []
    property string dragKey: "mainTabDelegateDragAndDropKey"
    readonly property alias logic: logic
    readonly property alias viewer: viewer
    readonly property alias identityIndicator: indicator
    readonly property int leftMargin: 40
    readonly property int topMargin: 50
    readonly property int bottomMargin: 40

    signal dropped(int screenIdx, var dragSource)

    width: leftMargin + logic.dispAreaSize.width + leftMargin
    height: topMargin + logic.dispAreaSize.height + bottomMargin
    color: "#2b3033"
    radius: 2

    function setScreenType(screenIdx, type) {
        if (screenIdx < 0)
            return
        var box = viewer.getDelegateItem(screenIdx)
        if (!box)
            return
        box.screenType = type
    }
    function showScreenIdentity(screenIdx) {
        var s = screenIdx >= 0 && screenIdx < screenInfoList.length ? screenInfoList[screenIdx] : null
        if (!s)
            return
        indicator.showIndicatorOn(Qt.rect(Number(s.xRole), Number(s.yRole), Number(s.widthRole), Number(s.heightRole)),
                                  screenIdx)
    }
    function hideScreenIdentity() {
        indicator.hide()
    }
    function updateScreenInfo() {
        logic.updateScreenInfo()
    }

    ScreenDisplayLogic {
        id: logic
        screenInfoList: root.screenInfoList
    }

    Text {
        objectName: "sendToScreenTitle"
        x: root.leftMargin
        height: root.topMargin
        verticalAlignment: Text.AlignVCenter
        text: qsTr("Send to screen")
        color: "#c5c5c5"
        font.family: RobotoRegular.name
        font.pixelSize: 14
    }

    Item {
        id: area
        objectName: "sendToScreenArea"
        x: root.leftMargin
        y: root.topMargin
        width: logic.dispAreaSize.width
        height: logic.dispAreaSize.height

        ScreenViewer {
            id: viewer
            objectName: "sendToScreenViewer"
            width: logic.dispBoundarySize.width
            height: logic.dispBoundarySize.height
            anchors.centerIn: parent
            screenInfoList: root.screenInfoList
            delegate: ScreenInfoDelegate {
                screenInfo: modelData
                screenIndex: modelData && modelData.idRole !== undefined ? Number(modelData.idRole) : index
                resizeRatio: logic.resizeRatio
                panel: root
                dragKey: root.dragKey
            }
        }
    }

    ScreenIdentityIndicator {
        id: indicator
    }
}
