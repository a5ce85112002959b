import QtQuick 2.15

PreferencePanelStub {
    objectName: "languagePanel"
    title: "Language"
    property int tst_messageCount: 0
    // After a successful apply: the note that a new language takes effect at the next start.
    function showMessage() { ++tst_messageCount }
}
