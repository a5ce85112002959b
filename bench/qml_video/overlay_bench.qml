import QtQuick 2.15
import KExtension.ViewCell 1.0 as ViewCellExt
import KeslBench 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"

// 16 stand-in tiles playing live in a 4 x 4 grid, each under an overlay: the analytics canvas
// (subject "canvas") or the QPainter peer (subject "peer"), shown one at a time. feed(frame, n)
// hands every shown overlay the frame's n moving objects: the canvas as the stream's metadata tree
// (it reads and draws boxes with their ids over a line rule), the peer as the same rectangles.
Item {
    id: root
    width: 1280
    height: 720

    property string subject: "canvas"
    readonly property var cameras: ["C_1", "C_2", "C_3"]
    readonly property var lineRule: ({ Rules: { Rule: { "@Name": "Gate", "@Type": "LineDetection",
        Polyline: { Point: [{ "@x": "1000", "@y": "5000" }, { "@x": "5000", "@y": "5500" }, { "@x": "9000", "@y": "5000" }] } } } })

    Grid {
        columns: 4
        Repeater {
            id: cells
            model: 16
            Item {
                width: 320
                height: 180
                property alias canvas: canvasItem
                property alias peer: peerItem
                property alias tile: tileItem
                KvViewCell {
                    id: tileItem
                    anchors.fill: parent
                    ip: "10.0.0.100"; username: "admin"; password: "Adm1n-pass"
                    camId: root.cameras[index % root.cameras.length]
                }
                DrawMotionCanvas {
                    id: canvasItem
                    anchors.fill: parent
                    visible: root.subject === "canvas"
                    rules: root.lineRule
                    showSummary: false
                    drawMetadataName: 1
                }
                PeerOverlay {
                    id: peerItem
                    anchors.fill: parent
                    visible: root.subject === "peer"
                }
            }
        }
    }

    function playAll() {
        for (var i = 0; i < 16; ++i)
            cells.itemAt(i).tile.play(0)
    }

    // The objects of a frame: n boxes of 6 % by 12 % walking across the picture.
    function boxes(frame, n) {
        var out = []
        for (var k = 0; k < n; ++k) {
            var x = ((k * 0.137 + frame * 0.004) % 0.9), y = ((k * 0.291) % 0.85)
            out.push({ id: k, left: x, top: y, right: x + 0.06, bottom: y + 0.12 })
        }
        return out
    }
    function feed(frame, n) {
        var list = boxes(frame, n)
        for (var i = 0; i < 16; ++i) {
            var cell = cells.itemAt(i)
            if (subject === "peer") {
                cell.peer.objects = list
                continue
            }
            cell.canvas.metadata = { "tt:MetadataStream": { "tt:VideoAnalytics": { "tt:Frame": {
                "tt:Transformation": { "tt:Scale": { "@x": "1", "@y": "1" } },
                "tt:Object": list.map(function (b) {
                    return { "@ObjectId": String(b.id), "tt:Appearance": { "tt:Shape": { "tt:BoundingBox": {
                        "@left": String(b.left), "@top": String(b.top), "@right": String(b.right), "@bottom": String(b.bottom) } } } }
                }) } } } }
        }
    }
    // The canvases' drawing commands, made once each (what onPaint does), then carried out into
    // their pictures: reading a pixel back makes each canvas paint its pending commands.
    function paintAll() {
        for (var i = 0; i < 16; ++i) {
            var c = cells.itemAt(i).canvas
            var ctx = c.getContext("2d")
            c.paintOn(ctx)
            ctx.getImageData(0, 0, 1, 1)
        }
    }
}
