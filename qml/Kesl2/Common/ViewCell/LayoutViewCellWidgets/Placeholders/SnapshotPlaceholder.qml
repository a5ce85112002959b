import QtQuick 2.15

// Stands where the snapshot button of a cell goes.
Item {
    property bool buttonEnabled: false
    property bool buttonOnTheLeftSideControlList: false
    signal clicked()
    // The cell calls these after a capture; the placeholder has no thumbnail or warning to show until
    // the snapshot button is built.
    function showThumbnail(targetNameUrl) {}
    function showWarningMsg() {}
}
