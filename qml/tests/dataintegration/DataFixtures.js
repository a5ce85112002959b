.pragma library
// Records of a data source for the data integration tests: rows of the fixture kind "record"
// (timestamp, camera, plate, picture, note) and the pictures they carry.

// an 8 × 8 red PNG
var png = "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAgAAAAICAIAAABLbSncAAAAEUlEQVR4nGO4IyeHFTEMLQkAid1GAXiz9RcAAAAASUVORK5CYII="
// claims to be a picture, holds none
var broken = "data:image/png;base64,bm90IGEgcGljdHVyZSBhdCBhbGw="
var t0 = Date.UTC(2026, 11, 14, 8, 30, 15, 250)

// `n` records a minute apart, newest first, each on `camera` (or its own list)
function records(n, options) {
    var o = options || {}
    var items = []
    for (var i = 0; i < n; ++i) {
        items.push({ timestamp: t0 - i * 60000, camera: o.camera !== undefined ? o.camera : "C_1",
                     plate: o.plate !== undefined ? o.plate : "KA-" + (100 + i),
                     picture: o.picture !== undefined ? o.picture : "",
                     note: o.note !== undefined ? o.note : "" })
    }
    return { kind: "record", items: items }
}
