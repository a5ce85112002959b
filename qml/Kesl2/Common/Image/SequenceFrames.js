.pragma library

// Frame sets of the product's picture sequences. Each frame is named whole here, so the build makes
// every one; a SequenceImage takes `base` and the frame count.
var searching = {
    base: "qrc:/Kesl2/img/sequence/searching_",
    extension: ".png",
    frames: ["qrc:/Kesl2/img/sequence/searching_1.png", "qrc:/Kesl2/img/sequence/searching_2.png",
             "qrc:/Kesl2/img/sequence/searching_3.png", "qrc:/Kesl2/img/sequence/searching_4.png"]
}
