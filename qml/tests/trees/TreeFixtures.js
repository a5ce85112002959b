// Small device trees for the tree views, in the component library's tree shape ("tree" kind:
// idRole, nameRole, childModelRole, jsonValueRole = the whole record, levelRole = depth).
//
//   0        Root Station (R)
//   0/0        Camera 1 (C_1, recording)        0/4        Station 2 (S_2)
//   0/1        Camera 2 (C_2)                   0/4/0        S2 Camera 1
//   0/2        Station 1 (S_1)                  0/4/1        Station 3 (S_2/S_3)
//   0/2/0        S1 Camera 1                    0/4/1/0        S3 Camera 1
//   0/2/1        S1 Camera 2                    0/5        Removed cameras group (G_1): C_90
//   0/3        Station 10 (S_10): S10 Camera 1  0/6        Folder 1 (F_1): Folder 2

function cam(id, name, camType, connected, recording, ip) {
    return { idRole: id, nodeIDRole: id, nameRole: name, nodeTypeRole: 0, camTypeRole: camType,
             connectedRole: connected, recordingRole: recording, ipRole: ip }
}

function station(id, name, children) {
    return { idRole: id, nodeIDRole: id, nameRole: name, nodeTypeRole: 1, connectedRole: true,
             recordingRole: false, ipRole: "", children: { items: children } }
}

function topologyTree() {
    var removed = cam("C_90", "Old Camera 90", 1, false, false, "10.0.9.90")
    removed.nodeTypeRole = 2
    var root = station("R", "Root Station", [
        cam("C_1", "Camera 1", 1, true, true, "10.0.0.1"),
        cam("C_2", "Camera 2", 2, true, false, "10.0.0.2"),
        station("S_1", "Station 1", [cam("S_1/C_1", "S1 Camera 1", 1, true, true, "10.1.0.1"),
                                     cam("S_1/C_2", "S1 Camera 2", 4, false, false, "10.1.0.2")]),
        station("S_10", "Station 10", [cam("S_10/C_1", "S10 Camera 1", 2, false, false, "10.10.0.1")]),
        station("S_2", "Station 2", [cam("S_2/C_1", "S2 Camera 1", 7, true, true, "10.2.0.1"),
                                     station("S_2/S_3", "Station 3",
                                             [cam("S_2/S_3/C_1", "S3 Camera 1", 8, true, true, "10.3.0.1")])]),
        { idRole: "G_1", nodeIDRole: "G_1", nameRole: "Group", nodeTypeRole: 4, children: { items: [removed] } },
        { idRole: "F_1", nodeIDRole: "F_1", nameRole: "Folder 1", nodeTypeRole: 3,
          children: { items: [{ idRole: "F_1/F_2", nodeIDRole: "F_1/F_2", nameRole: "Folder 2", nodeTypeRole: 3 }] } }
    ])
    // the signed-in station's own node id is empty
    root.nodeIDRole = ""
    return { kind: "tree", items: [root] }
}

// every node of topologyTree in depth-first order (each before its children)
var depthFirstIds = ["R", "C_1", "C_2", "S_1", "S_1/C_1", "S_1/C_2", "S_10", "S_10/C_1", "S_2", "S_2/C_1",
                     "S_2/S_3", "S_2/S_3/C_1", "G_1", "C_90", "F_1", "F_1/F_2"]

function flatList(names) {
    var items = []
    for (var i = 0; i < names.length; ++i)
        items.push({ idRole: "N_" + i, nameRole: names[i] })
    return { kind: "tree", items: items }
}
