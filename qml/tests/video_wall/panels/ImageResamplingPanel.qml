import QtQuick 2.15

CountingPanel { objectName: "imageResamplingPanel"; title: "Image resampling" }
