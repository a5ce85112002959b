import QtQuick 2.15
import "../../../../../../Common/RightClickMenu"
import "../../../../../../KorvQuick/KvRightClickMenu"

// The menu of a folder of the device tree. Entries show by the tab's mode and what the
// configuration allows; choosing one reports it and closes the menu.
RightClickMenu {
    id: root
    objectName: "deviceGroupRightClickMenu"

    property bool showPlaybackItems: false
    property bool showLocalDB: false
    property bool localDBVisible: false
    property bool viewAllCamEnabled: true
    property bool showRemovedOptionVisible: false
    property bool showJoystickNumbers: false
    property bool showRemovedCamera: false
    property bool joystickOptionVisible: false
    // the camera ids under the folder
    property var cameraIDs: []

    signal viewAllCameras()
    signal hintAllCameras(bool show)
    signal removedCameraToggled(bool checked)
    signal localDBToggled(bool checked)
    signal updateLocalDB()
    signal joystickNumbersToggled(bool checked)
    signal showStreamingUrl()
    signal closed()

    menuModel: [
        OptionElement { text: qsTr("View all cameras"); enabled: root.viewAllCamEnabled },
        OptionElement {
            text: qsTr("Show removed cameras"); hasCheckBox: true; checked: root.showRemovedCamera
            show: root.showRemovedOptionVisible
        },
        OptionElement { text: qsTr("Show local DB"); hasCheckBox: true; checked: root.showLocalDB; show: root.localDBVisible },
        OptionElement { text: qsTr("Update local DB"); show: root.localDBVisible && root.showLocalDB },
        OptionElement {
            text: qsTr("Show joystick key number"); hasCheckBox: true; checked: root.showJoystickNumbers
            show: root.joystickOptionVisible
        },
        OptionElement { text: qsTr("Show streaming URL") }
    ]

    // The entries shown now, by their texts.
    function shownEntries() {
        var out = []
        for (var i = 0; i < menuModel.length; ++i)
            if (menuModel[i].show)
                out.push(menuModel[i].text)
        return out
    }

    onOptionEntered: if (optIndex === 0) hintAllCameras(true)
    onOptionExited: if (optIndex === 0) hintAllCameras(false)
    onOptionSelected: {
        switch (index) {
        case 0: hintAllCameras(false); viewAllCameras(); break
        case 1: removedCameraToggled(checked); break
        case 2: localDBToggled(checked); break
        case 3: updateLocalDB(); break
        case 4: joystickNumbersToggled(checked); break
        case 5: showStreamingUrl(); break
        }
        close()
    }
    onVisibleChanged: if (!visible) closed()
}
