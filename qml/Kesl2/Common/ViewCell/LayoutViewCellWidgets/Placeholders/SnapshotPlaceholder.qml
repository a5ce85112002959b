import QtQuick 2.15

// Stands where the snapshot button of a cell goes.
Item {
    property bool buttonEnabled: false
    property bool buttonOnTheLeftSideControlList: false
    signal clicked()
    function showThumbnail(targetNameUrl) {}
    function showWarningMsg() {}
}
