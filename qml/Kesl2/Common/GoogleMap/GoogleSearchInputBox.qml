import QtQuick 2.15
import "../InputBox"
import "../../fonts"

// The place search over the map: typing asks for suggestions, the icon searches the text at once,
// and a suggestion (clicked, or Enter on it) takes the map there. The suggestions go when the focus
// leaves both the box and their list.
FocusScope {
    id: root

    readonly property bool inputBoxActiveFocus: box.textInputActiveFocus || suggestions.activeFocus
    readonly property var results: core.results
    readonly property bool searching: spin.running
    property alias text: box.text
    readonly property alias inputBox: box
    readonly property alias suggestionList: suggestions
    readonly property int maxResults: 5

    signal placeToSearch(string placeString)
    signal goToPlace(var place, var lat, var lng)
    signal directlyFindPlace(string placeString)

    width: 300
    height: box.height

    function setResults(places) {
        core.results = Array.isArray(places) ? places.slice(0, maxResults)
                                             : places && places.length ? Array.prototype.slice.call(places, 0, maxResults) : []
        suggestions.currentIndex = core.results.length > 0 ? 0 : -1
    }
    function choose(index) {
        var place = core.results[index]
        if (!place)
            return
        core.choosing = true
        box.text = String(place.name === undefined ? "" : place.name)
        core.choosing = false
        goToPlace(place, place.lat, place.lng)
        setResults([])
    }

    // Enter in the box takes the suggestion the list marks (the first one until the list is used).
    function _enterInBox(event) {
        if (core.results.length > 0 && suggestions.currentIndex >= 0)
            choose(suggestions.currentIndex)
        else
            event.accepted = false
    }

    QtObject {
        id: core
        property var results: []
        property bool choosing: false
    }

    onInputBoxActiveFocusChanged: {
        if (!inputBoxActiveFocus)
            Qt.callLater(function () {
                if (!root.inputBoxActiveFocus)
                    root.setResults([])
            })
    }

    FilterInputBox {
        id: box
        objectName: "googleSearchBox"
        width: root.width
        height: 32
        focus: true
        hintText: qsTr("Search Google Maps")
        removeButtonObjName: "googleSearchClear"
        onTextChanged: {
            if (core.choosing || !box.textInputActiveFocus)
                return
            spin.restart()
            if (box.text === "")
                root.setResults([])
            root.placeToSearch(box.text)
        }
        Keys.onDownPressed: {
            if (core.results.length > 0)
                suggestions.forceActiveFocus()
        }
        Keys.onReturnPressed: root._enterInBox(event)
        Keys.onEnterPressed: root._enterInBox(event)

        MouseArea {
            objectName: "googleSearchIcon"
            x: box.imgIconInfo.x
            y: box.imgIconInfo.y
            width: box.imgIconInfo.width
            height: box.imgIconInfo.height
            onClicked: {
                spin.restart()
                root.directlyFindPlace(box.text)
            }
        }
        // the icon turns once while the map is asked
        RotationAnimation {
            id: spin
            target: box.imgIconInfo
            from: 0
            to: 360
            duration: 600
        }
    }

    ListView {
        id: suggestions
        objectName: "googleSearchSuggestions"
        y: box.height + 2
        width: root.width
        height: contentHeight
        interactive: false
        visible: count > 0
        model: core.results
        keyNavigationEnabled: true
        keyNavigationWraps: false
        Keys.onReturnPressed: root.choose(currentIndex)
        Keys.onEnterPressed: root.choose(currentIndex)
        Keys.onUpPressed: {
            if (currentIndex <= 0)
                box.forceActiveFocus()
            else
                decrementCurrentIndex()
        }
        delegate: Rectangle {
            objectName: "googleSearchSuggestion_" + index
            width: suggestions.width
            height: 44
            color: ListView.isCurrentItem && suggestions.activeFocus || area.containsMouse ? "#e8eaed" : "#ffffff"
            Column {
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 20
                Text {
                    width: parent.width
                    elide: Text.ElideRight
                    text: modelData.name === undefined ? "" : String(modelData.name)
                    textFormat: Text.PlainText
                    color: "#202124"
                    font.family: RobotoRegular.name
                    font.pixelSize: 13
                }
                Text {
                    width: parent.width
                    elide: Text.ElideRight
                    text: modelData.formatted_address === undefined ? "" : String(modelData.formatted_address)
                    textFormat: Text.PlainText
                    color: "#70757a"
                    font.family: RobotoRegular.name
                    font.pixelSize: 11
                }
            }
            MouseArea {
                id: area
                anchors.fill: parent
                hoverEnabled: true
                onClicked: root.choose(index)
            }
        }
    }
}
