import QtQuick 2.15
import KExtension.Preferences 1.0
import "../../KorvQuick/KvTimepicker"
import "../../fonts"
import "SearchTime.js" as SearchTime

// The product's six-digit time field with a clock icon, preset to one hour before now.
Rectangle {
    id: root

    readonly property color themeColor: (Preferences.settings.style && Preferences.settings.style.common
                                         && Preferences.settings.style.common.dateTimePeriod
                                         && Preferences.settings.style.common.dateTimePeriod.color) || "#1a1d1f"
    property alias time: picker.time
    property alias timePicker: picker

    signal updating()
    signal updated()

    width: 190
    height: 30
    color: themeColor

    function getTime() { return picker.getTime() }
    function setTime(text) {
        presetDone = true
        return picker.setTime(SearchTime.latinDigits(text))
    }
    function getSearchTime() { return SearchTime.searchTime() }

    Image {
        id: clock
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        source: "../../img/icon_global_time.svg"
    }
    KvTimepicker {
        id: picker
        anchors.left: clock.right
        anchors.verticalCenter: parent.verticalCenter
        width: 150
        beSixDigit: true
        bgColor: root.themeColor
        editBgColor: root.themeColor
        hoverOpacity: 0
        pressOpacity: 0
        inptTxtInfo.font.family: RobotoLight.name
        displayTxtInfo.font.family: RobotoLight.name
        tipInfo.font.family: RobotoRegular.name
        onUpdating: root.updating()
        onUpdated: root.updated()
    }
    // A time set while the owner was being completed (its onCompleted may run first) stays.
    property bool presetDone: false
    Component.onCompleted: if (!presetDone) setTime(getSearchTime())
}
