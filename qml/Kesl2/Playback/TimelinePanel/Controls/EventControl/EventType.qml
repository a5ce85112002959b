pragma Singleton
import QtQuick 2.15

// The camera event kinds of the timeline: the codes the event models carry, the filter names an
// event type list is made of (the general ones, then the analysis ones) and their colours.
QtObject {
    readonly property QtObject type: QtObject {
        readonly property int motion: 1
        readonly property int di: 2
        readonly property int doo: 3
        readonly property int videoSignal: 4
        readonly property int bookmark: 5
        readonly property int pir: 6
        readonly property int tampering: 7
        readonly property int temperature: 8
        readonly property int ir: 9
        readonly property int pptz: 10
        readonly property int lineDetection: 11
        readonly property int fieldDetection: 12
        readonly property int loitering: 13
        readonly property int crowdDetection: 14
        readonly property int missingObject: 15
        readonly property int abandonObject: 16
        readonly property int faceDetection: 17
    }

    readonly property QtObject filter: QtObject {
        readonly property string motion: "motion"
        readonly property string cameraDIDO: "cameraDIDO"
        readonly property string vca: "vca"
        readonly property string pir: "pir"
        readonly property string tampering: "tampering"
        readonly property string pptz: "pptz"
    }

    readonly property var vcaFilter: ["lineDetection", "fieldDetection", "loitering", "crowdDetection",
                                      "missingObject", "abandonObject", "faceDetection"]

    readonly property var colorMap: ({ motion: "#d9000e", cameraDIDO: "#89c4f4", vca: "#8e44ad", pir: "#f97d0e",
                                       pptz: "#f5d76e", tampering: "#bdc3c7", none: "#000000" })

    function allEvent() {
        return [filter.motion, filter.cameraDIDO, filter.vca, filter.pir, filter.tampering, filter.pptz]
                .concat(vcaFilter)
    }
}
