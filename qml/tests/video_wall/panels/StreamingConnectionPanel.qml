import QtQuick 2.15

CountingPanel { objectName: "streamingConnectionPanel"; title: "Streaming connection" }
