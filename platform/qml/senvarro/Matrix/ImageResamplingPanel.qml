import QtQuick 2.15

PreferencePanelStub {
    objectName: "imageResamplingPanel"
    title: "Image resampling"
}
