// A small topology in the topology kind (idRole, dataRole = the row's data map):
//
//   R  Root Station
//     S_1  Station 1: S_1/C_1, S_1/C_2, S_1/C_3 (cameras)
//     F_1  Folder 1: F_1/C_1 (camera), F_1/E_1 (external device)
//     C_9  Camera 9
.pragma library

function node(id, name, type, children, extra) {
    var data = { idRole: id, nodeIDRole: "N_" + id, nameRole: name, nodeTypeRole: type, camTypeRole: 1,
                 connectedRole: true }
    for (var k in extra || {})
        data[k] = extra[k]
    var row = { idRole: id, dataRole: data }
    if (children)
        row.children = { items: children }
    return row
}
// node types of the topology trees
var camera = 0, station = 1, folder = 3, external = 5

// The same nodes in the component library's tree kind (its rows expose their child model as role
// 259), for changes made to a child model.
function asTree(level) {
    return level.map(function (row) {
        var r = { idRole: row.idRole, nameRole: row.dataRole.nameRole }
        if (row.children)
            r.children = { items: asTree(row.children.items) }
        return r
    })
}
function tree() { return { kind: "tree", items: asTree(topology().items) } }

function topology() {
    return { kind: "topology", items: [
        node("R", "Root Station", station, [
            node("S_1", "Station 1", station, [node("S_1/C_1", "Cam One", camera), node("S_1/C_2", "Cam Two", camera),
                                               node("S_1/C_3", "Cam Three", camera)]),
            node("F_1", "Folder 1", folder, [node("F_1/C_1", "Folder Cam", camera),
                                             node("F_1/E_1", "IO Box", external, null, { enabledRole: false })]),
            node("C_9", "Camera 9", camera)
        ])
    ] }
}
