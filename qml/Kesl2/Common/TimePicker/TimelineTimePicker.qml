import QtQuick 2.15
import "../../KorvQuick/KvTimepicker"
import "SearchTime.js" as SearchTime

// The time field of the timeline's search bar: larger digits, preset to one hour before now.
Rectangle {
    id: root

    property alias timePicker: picker

    width: 150
    height: 30
    color: "#2b3033"

    function setTime(text) {
        presetDone = true
        return picker.setTime(SearchTime.latinDigits(text))
    }
    function getSearchTime() { return SearchTime.searchTime() }

    KvTimepicker {
        id: picker
        anchors.fill: parent
        beSixDigit: true
        inptFontPixelSize: 23
        displayTxtInfo.font.pixelSize: 23
        bgColor: "#2b3033"
        editBgColor: "#2b3033"
    }
    // A time set while the owner was being completed (its onCompleted may run first) stays.
    property bool presetDone: false
    Component.onCompleted: if (!presetDone) setTime(getSearchTime())
}
