import QtQuick 2.15

// The cover of a playback cell at a time without recording.
ImageTextCover {
    objectName: "noRecordingCover"
    imgSource: "../../../img/icon_cell_norecording.svg"
    text: qsTr("No recording")
}
