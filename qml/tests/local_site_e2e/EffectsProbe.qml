import QtQuick 2.15
import "qrc:/Kesl2/Common/ViewCell"
import "qrc:/Kesl2/KorvQuick/KvViewCell"

// The effects layer over the site's ceiling fisheye camera (served by the media server, with its
// lens facts in the stream's answer, though not listed in the topology): the tile reaches it with
// the connection settings of a listed camera of the same server. Once it plays the probe chooses four
// views looking at the horizon and reports where the view is on the screen: the sky
// beyond the lens shows black above, the lens's rings below.
Item {
    id: probe
    signal report(string line)
    width: 480
    height: 360

    SiteFisheyeTile {
        id: site
        anchors.fill: parent
    }
    readonly property var tile: site.tile
    readonly property var effects: site.effects

    Timer {
        running: true
        interval: 0
        onTriggered: {
            tile.play(KvViewCellPlayType.live)
            waiting.start()
        }
    }
    Timer {
        id: waiting
        interval: 100
        repeat: true
        property int left: 200
        onTriggered: {
            if ((tile.playState !== KvViewCellPlayState.playing || !tile.isFisheye) && --left > 0)
                return
            stop()
            effects.setFisheyeLayoutInfo({ layoutName: "Quad-View", panLocList: [0, 0, 0, 0], tiltLocList: [0, 0, 0, 0],
                                           zoomValueList: [1, 1, 1, 1] })
            shown.start()
        }
    }
    // a few frames later
    Timer {
        id: shown
        interval: 1000
        onTriggered: {
            // The first view, top left.
            var sky = effects.mapToGlobal(effects.width / 4, effects.height * 0.05)
            var ground = effects.mapToGlobal(effects.width * 0.15, effects.height * 0.45)   // off the cross
            probe.report("effects playing=" + (tile.playState === KvViewCellPlayState.playing)
                         + " fisheye=" + tile.isFisheye + " layout=" + effects.fisheyeLayoutName
                         + " radius=" + (tile.fisheyeInfo ? tile.fisheyeInfo.radius : "none")
                         + " sky=" + Math.round(sky.x) + "," + Math.round(sky.y)
                         + " ground=" + Math.round(ground.x) + "," + Math.round(ground.y))
        }
    }
}
