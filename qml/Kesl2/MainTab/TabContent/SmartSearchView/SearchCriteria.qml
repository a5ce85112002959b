import QtQuick 2.15

// Both criteria forms behind a hidden engine switch (Ctrl+Alt+Shift+S shows or hides it while the
// form is visible); every getter answers from the form of the chosen engine, and the other engine's
// values are 0.
Item {
    id: root

    property string nodeId: ""
    readonly property bool usingSmartSearchII: switcher.state === "smartSearchII"
    readonly property var activeForm: usingSmartSearchII ? formII : formI
    readonly property bool hasError: activeForm.hasError
    property alias humanDetection: formII.humanDetection
    property alias switcher: switcher

    implicitHeight: column.implicitHeight
    width: 260

    function setSwitcherStateTo(useSmartSearchII) { switcher.state = useSmartSearchII ? "smartSearchII" : "smartSearchI" }
    function getStartTimestamp() { return activeForm.getStartTimestamp() }
    function getEndTimestamp() { return activeForm.getEndTimestamp() }
    function getSensitivity() { return activeForm.getSensitivity() }
    function getExclusionSeconds() { return usingSmartSearchII ? 0 : formI.getExclusionSeconds() }
    function getIntervalSeconds() { return usingSmartSearchII ? 0 : formI.getIntervalSeconds() }
    function getMinActivityDuration() { return usingSmartSearchII ? formII.getMinActivityDuration() : 0 }
    function getActivityMergeInterval() { return usingSmartSearchII ? formII.getActivityMergeInterval() : 0 }
    function switchOnHumanDetection() { formII.switchOnHumanDetection() }

    Shortcut {
        sequence: "Ctrl+Alt+Shift+S"
        enabled: root.visible
        context: Qt.ApplicationShortcut
        onActivated: switcher.visible = !switcher.visible
    }

    Column {
        id: column
        width: root.width
        spacing: 12

        OptionSwitcher {
            id: switcher
            objectName: "optionSwitcher"
            width: parent.width
            visible: false
        }
        SmartSearchIICriteria {
            id: formII
            objectName: "smartSearchIICriteria"
            width: parent.width
            nodeId: root.nodeId
            visible: root.usingSmartSearchII
        }
        Criteria {
            id: formI
            objectName: "smartSearchICriteria"
            width: parent.width
            nodeId: root.nodeId
            visible: !root.usingSmartSearchII
        }
    }
}
