import QtQuick 2.15
import "../../KorvQuick/KvButton/KvIconTextButton"
import "."

// A search box: the search icon at the left, a clear button at the right while typing.
InputBox {
    id: root
    property string removeButtonObjName: "filterRemoveButton"
    readonly property bool isRemoveBtnVisible: removeButton.visible

    activeFocusOnTab: true
    hintText: qsTr("Search devices")
    textInputMargin: 8
    txtInputExtraMargin: removeButton.width + 4
    imgIconInfo.source: "../../img/icon_global_search.svg"
    imgIconInfo.x: 0

    KvIconTextButton {
        id: removeButton
        objectName: root.removeButtonObjName
        width: 20
        height: 20
        extraWidth: 0
        extraHeight: 0
        radius: 10
        activeFocusOnPress: false
        buttonColor: "transparent"
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        iconSource: "../../img/btn_global_clear.svg"
        visible: root.textInputActiveFocus
        onClicked: root.clean()
    }
}
