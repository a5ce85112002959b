// The GPS tree of the settings pages ("gps" fixture kind: idRole 257 and dataRole 258, the whole
// record): two stations with receivers, and one row whose record is empty.
//
//   0      GPS Station 1 (ST_1)         1      GPS Station 2 (ST_2, not connected)
//   0/0      Receiver 1 (ST_1/G_1)      1/0      Receiver 3 (ST_2/G_3, loading)
//   0/1      Receiver 2 (ST_1/G_2, done)   2   (an empty record, BARE)

function receiver(id, name, status) {
    var r = { idRole: id, nameRole: name, nodeTypeRole: 1, connectedRole: true }
    if (status !== undefined)
        r.processingStatusRole = status
    return r
}

function gpsTree() {
    return { kind: "gps", items: [
        { idRole: "ST_1", nameRole: "GPS Station 1", nodeTypeRole: 0, connectedRole: true,
          children: { items: [receiver("ST_1/G_1", "Receiver 1"), receiver("ST_1/G_2", "Receiver 2", 2)] } },
        { idRole: "ST_2", nameRole: "GPS Station 2", nodeTypeRole: 0, connectedRole: false,
          children: { items: [receiver("ST_2/G_3", "Receiver 3", 1)] } },
        { idRole: "BARE", dataRole: {} }
    ] }
}

// The processing marks, a redundant station, a disconnected station and a taken-over camera
// written into the fixture topology's records (the site's own S_10 is a disconnected redundant
// server).
var topologyDecoration = {
    "C_2": { processingStatusRole: 1 },
    "C_4": { processingStatusRole: 2 },
    "C_5": { processingStatusRole: 3, takenOverRole: true },
    "C_6": { processingStatusRole: 3 },
    "C_7": { processingStatusRole: 0 },
    "S_1": { redundantServerRole: true },
    "S_2/S_3": { connectedRole: false },
    "S_2": { takenOverRole: true },
    "C_8": { nameRole: "<b>Camera 8</b>" }
}
