import QtQuick 2.15
import "../../KorvQuick/KvButton/KvIconTextButton"
import "../../fonts"

// Previous / "current / total" / next. Shown only when there is more than one page.
Row {
    id: root

    property int currentPage: 1
    property int totalPage: 1
    property int buttonWidth: -1
    property int buttonHeight: 40
    property int pageTextSize: 20
    property url previousButtonImage: "qrc:/Kesl2/img/common/previous.svg"
    property url nextButtonImage: "qrc:/Kesl2/img/common/next.svg"

    signal clickPrevBtn()
    signal clickNextBtn()

    function reset() {
        currentPage = 1
        totalPage = 1
    }

    spacing: 10
    visible: totalPage > 1

    KvIconTextButton {
        id: prev
        objectName: "pagePrevious"
        width: root.buttonWidth > 0 ? root.buttonWidth : root.buttonHeight
        height: root.buttonHeight
        iconSource: root.previousButtonImage
        enabled: root.currentPage > 1
        onClicked: {
            root.currentPage -= 1
            root.clickPrevBtn()
        }
    }
    Text {
        objectName: "pageText"
        anchors.verticalCenter: parent.verticalCenter
        text: root.currentPage + " / " + root.totalPage
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: root.pageTextSize
    }
    KvIconTextButton {
        id: next
        objectName: "pageNext"
        width: root.buttonWidth > 0 ? root.buttonWidth : root.buttonHeight
        height: root.buttonHeight
        iconSource: root.nextButtonImage
        enabled: root.currentPage < root.totalPage
        onClicked: {
            root.currentPage += 1
            root.clickNextBtn()
        }
    }
}
