import QtQuick 2.15

PreferencePanelStub {
    objectName: "streamingConnectionPanel"
    title: "Streaming connection"
}
