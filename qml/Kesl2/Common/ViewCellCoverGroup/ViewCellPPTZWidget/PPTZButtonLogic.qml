import QtQuick 2.15

// When the area-PTZ button of a fisheye cell exists (PPTZ available, live, the whole circle or the
// panorama shown) and what switching it does: the operation goes to the operation log, and the
// drawing of the shown layout opens (a circle on "1O", a rectangle on "1P") or closes. A change of
// the layout switches it off.
QtObject {
    id: root

    property bool pptzAvailable: false
    property bool isLive: false
    property string fisheyeLayoutName: ""
    property string nodeID: ""
    property var pptzButtonLoader: null
    property var pptzControlPanel: null
    property var logManager: typeof LogManagerPlugin !== "undefined" ? LogManagerPlugin : null

    readonly property bool buttonWanted: pptzAvailable && isLive
                                         && (fisheyeLayoutName === "1O" || fisheyeLayoutName === "1P")
    readonly property var button: pptzButtonLoader ? pptzButtonLoader.item : null

    function checkedChanged(checked) {
        if (logManager)
            logManager.addOperationalLog("PPTZControl", [{ param: checked }, { param: nodeID, type: "camera" }])
        if (!pptzControlPanel)
            return
        if (!checked)
            pptzControlPanel.close()
        else if (fisheyeLayoutName === "1O")
            pptzControlPanel.drawCircle()
        else if (fisheyeLayoutName === "1P")
            pptzControlPanel.drawRectangle()
    }

    onFisheyeLayoutNameChanged: {
        if (button)
            button.checked = false
        if (pptzControlPanel)
            pptzControlPanel.close()
    }
    onButtonChanged: if (!button && pptzControlPanel) pptzControlPanel.close()
}
