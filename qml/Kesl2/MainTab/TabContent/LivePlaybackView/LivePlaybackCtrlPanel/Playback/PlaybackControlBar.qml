import QtQuick 2.15
import "../../../../../KorvQuick/KvButton/KvIconTextButton"
import ".."

// The bar of the search side: the point-of-sale search button (when that search is available) and
// the bookmark search button.
Item {
    id: root

    property int type: PlaybackControlType.posSearch
    property bool posSearchAvailable: true

    signal bookmarkBtnClicked()

    height: 50

    Row {
        anchors.verticalCenter: parent.verticalCenter
        x: 20
        spacing: 12
        KvIconTextButton {
            objectName: "posSearchButton"
            width: 36
            height: 36
            visible: root.posSearchAvailable
            buttonColor: "transparent"
            iconSource: root.type === PlaybackControlType.posSearch ? "../../../../../img/btn_ctrlpanel_pos_selected.svg"
                                                                    : "../../../../../img/btn_ctrlpanel_pos.svg"
            tooltip.text: qsTr("POS search")
            onClicked: root.type = PlaybackControlType.posSearch
        }
        KvIconTextButton {
            objectName: "bookmarkSearchButton"
            width: 36
            height: 36
            buttonColor: "transparent"
            iconSource: "../../../../../img/btn_ctrlpanel_bookmark_search.svg"
            tooltip.text: qsTr("Bookmark search")
            onClicked: root.bookmarkBtnClicked()
        }
    }
}
