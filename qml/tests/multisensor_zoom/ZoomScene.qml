import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCell"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellDigitalZoomWidget"

// A camera tile of the stream fixture under its effects layer, with the digital zoom over them as
// a cell has it: the zoom samples the layer, which takes the stream's size while the zoom is open.
Item {
    id: scene
    property alias tile: tile
    property alias effects: effects
    property alias zoom: zoom
    width: 480
    height: 300
    clip: true

    KvViewCell {
        id: tile
        property bool isEmpty: camId === ""
        anchors.fill: parent
        ip: "10.0.0.100"; username: "admin"; password: "Adm1n-pass"
    }
    FitRatioCalculator {
        id: fit
        sourceSize: tile.resolution
        displaySize: Qt.size(tile.width, tile.height)
    }
    VideoShaderEffects {
        id: effects
        viewCell: tile
        x: (tile.width - width) / 2
        y: (tile.height - height) / 2
        fittedSize: fit.fittedSize
        digitalZoomLaunched: zoom.launched
    }
    ViewCellDigitalZoomCover {
        id: zoom
        anchors.fill: parent
        videoSource: effects
        showDigitalZoomCtrl: true
    }
}
