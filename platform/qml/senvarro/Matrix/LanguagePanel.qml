import QtQuick 2.15

PreferencePanelStub {
    objectName: "languagePanel"
    title: "Language"
    // After a successful apply: the note that a new language takes effect at the next start.
    function showMessage() { restartNote.visible = true }

    Text {
        id: restartNote
        objectName: "languageRestartNote"
        x: 10; y: 32
        visible: false
        color: "#8a8f94"
        font.pixelSize: 12
        text: "The new language takes effect at the next start."
    }
}
