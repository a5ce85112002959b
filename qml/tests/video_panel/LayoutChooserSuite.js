.import "qrc:/Kesl2/js/Layout.js" as Layout
// Shared by the layout-chooser tests (imported into each document, so it sees the harness's
// context): the layout plug-in's models as real tree models of the fixture kind "layout", made from
// the square layouts and the layout fixture (qml/tests/fixtures/layouts.json).

function fixtureLayouts() {
    var file = Qt.resolvedUrl("../fixtures/layouts.json").toString().replace(/^file:\/\//, "")
    return JSON.parse(benchControl.readTextFile(file))
}

function row(id, name, scheme, createTime) {
    var r = { idRole: id, nameRole: name, cellNumberRole: scheme.cellnumber, cellRectRole: scheme.cellRect }
    if (createTime !== undefined)
        r.createTimeRole = createTime
    return r
}

// One row per family with its layouts as a child model: Equal (the 1 x 1 to 4 x 4 squares, the
// 2 x 2 one under the default layout's id), Focus ("1+5", "1+7") and Vertical ("2V+3").
function familyDescription() {
    var f = fixtureLayouts()
    var squares = [1, 2, 3, 4].map(function (n) {
        return row("equal_" + n + "x" + n + ".json", n + "*" + n, Layout._square(n))
    })
    return { kind: "layout", items: [
        { idRole: "Equal", nameRole: "Equal", children: { items: squares } },
        { idRole: "Focus", nameRole: "Focus",
          children: { items: [row("focus_1+5", "1+5", f["1+5"]), row("focus_1+7", "1+7", f["1+7"])] } },
        { idRole: "Vertical", nameRole: "Vertical", children: { items: [row("vertical_2V+3", "2V+3", f["2V+3"])] } }
    ] }
}

// `count` custom layouts C_1 .. C_<count>, made one a minute from 09:00 UTC, 14 December 2026, in
// turn the fixture's brick, 2 x 2 and 1+5.
function customRows(count) {
    var f = fixtureLayouts()
    var schemes = [f["brick"], Layout._square(2), f["1+5"]]
    var rows = []
    for (var i = 1; i <= count; ++i)
        rows.push(row("C_" + i, "Custom " + i, schemes[(i - 1) % schemes.length], Date.UTC(2026, 11, 14, 9, i)))
    return rows
}

// The layout plug-in fake hands out the family model and a custom model of these rows.
function useModels(customRecords) {
    var families = modelFixture.build(familyDescription())
    var custom = modelFixture.build({ kind: "layout", items: customRecords || [] })
    LayoutManagerPlugin.clearCalls()
    LayoutManagerPlugin.returns = { getLayoutModel: families, getCustomLayoutModel: custom }
    return { families: families, custom: custom }
}
