import QtQuick 2.15
import "."

// The event list: the general page, and the analysis page behind its "VCA" entry. Its list is the
// general page's followed by the analysis page's; each click in it says `clicked()`.
Rectangle {
    id: root

    property QtObject appearance: EventListAppearance {}
    readonly property bool containsMouse: hover.containsMouse || general.containsMouse || vca.containsMouse
    readonly property bool vcaPageShown: core.vcaPage

    signal clicked()
    signal showVcaTypeList()
    signal showGeneralEventList()

    width: 310
    height: (core.vcaPage ? vca.contentHeight : general.contentHeight) + 2 * appearance.margin
    color: appearance.bgColor

    function setup(eventTypeList) {
        general.setup(eventTypeList)
        vca.setup(eventTypeList)
    }
    function getEventTypeList() { return general.getEventTypeList().concat(vca.getEventTypeList()) }
    function showGeneralPage() {
        core.vcaPage = false
        showGeneralEventList()
    }

    QtObject {
        id: core
        property bool vcaPage: false
    }

    // the margins and lines; the entries take the pointer over themselves and say so
    MouseArea {
        id: hover
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
    }

    GeneralEventSelectionList {
        id: general
        objectName: "generalEventPage"
        x: root.appearance.margin
        y: root.appearance.margin
        width: root.width - 2 * root.appearance.margin
        visible: !core.vcaPage
        appearance: root.appearance
        onClicked: root.clicked()
        onShowVcaTypeList: {
            core.vcaPage = true
            root.showVcaTypeList()
        }
    }
    VcaEventSelectionList {
        id: vca
        objectName: "vcaEventPage"
        x: root.appearance.margin
        y: root.appearance.margin
        width: root.width - 2 * root.appearance.margin
        visible: core.vcaPage
        appearance: root.appearance
        onClicked: root.clicked()
        onShowGeneralEventList: root.showGeneralPage()
    }
}
