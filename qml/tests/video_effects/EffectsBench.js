.pragma library
// Shared by the effects suites: a layout record of a few cells, and the stand-in's clock moved
// until a tile plays.

// A two-cell layout: the undewarped picture on the left, a dewarped view on the right.
function twoCells(name, originalIdx, isPanorama) {
    return { layoutName: name, scheme: { cellnumber: 2, cellRect: [[0, 0, 0.5, 1], [0.5, 0, 0.5, 1]] },
             originalIdx: originalIdx, isPanorama: isPanorama, isLinked: false,
             panLocList: [0, 0], tiltLocList: [45, 45], zoomValueList: [1, 1] }
}

// The whole circle and three regions of a ceiling lens.
function circleAndRegions() {
    return { layoutName: "1O3R", scheme: { cellnumber: 4, cellRect: [[0, 0, 0.5, 0.5], [0.5, 0, 0.5, 0.5],
                                                                       [0, 0.5, 0.5, 0.5], [0.5, 0.5, 0.5, 0.5]] },
             originalIdx: 0, isPanorama: false, isLinked: false, panLocList: [0, 360, 240, 120],
             tiltLocList: [0, 44, 44, 44], zoomValueList: [1, 1, 1, 1] }
}

// One view at zoom 2 (the least of the region mode's aerial view).
function oneCell(name) {
    return { layoutName: name, scheme: { cellnumber: 1, cellRect: [[0, 0, 1, 1]] }, originalIdx: -1,
             isPanorama: false, isLinked: false, panLocList: [0], tiltLocList: [45], zoomValueList: [2] }
}
