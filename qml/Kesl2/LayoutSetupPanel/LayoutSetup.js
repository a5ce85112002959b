.pragma library
.import "../js/Layout.js" as Layout

// The chooser's arithmetic and its stand-in rows, apart from the items that show them.

// At most this many custom pictures a row; a picture with its gap takes 38 + 20 pixels of the
// flow's width, 58 once placed.
var perRow = 8

// The custom block's height for a count of custom layouts: the titles (44), one row of pictures
// more than full rows (48 each) with their gaps (15), the bottom margin (28). Nine layouts:
// rows 1, 44 + 2 x 48 + 15 + 28 = 183.
function customBlockHeight(count) {
    var rows = Math.floor(Math.max(0, count) / perRow)
    return 44 + (rows + 1) * 48 + rows * 15 + 28
}

// The width of the custom flow: the add button's alone when there is nothing, else room for the
// pictures (at most a row of them) and the button, never wider than a row.
function customFlowWidth(count, buttonWidth) {
    if (count <= 0)
        return buttonWidth
    return Math.min(Math.min(count, perRow) * (38 + 20) + buttonWidth, perRow * 58)
}

// 720 when the content is taller than the 660-pixel panel's scroll room (660 - 30 - 96), else 660.
function panelHeight(contentHeight) {
    return contentHeight > 660 - (30 + 96) ? 720 : 660
}

// A row of a family or custom model: the roles of a tree model's row, or a plain record of the
// stand-in list.
function record(model) {
    if (!model)
        return {}
    return model.modelData !== undefined && model.modelData !== null ? model.modelData : model
}

// The families as plain rows while the layout plug-in is missing: the names of the shared layout
// families; the square family draws its layouts (its 2 x 2 one under the default layout's id),
// the others have no rectangles to draw.
function pseudoFamilies(families) {
    return (families || []).map(function (f) {
        return {
            idRole: f.idRole, nameRole: f.nameRole,
            childModelRole: f.members.map(function (name) {
                var n = f.idRole === "Equal" ? parseInt(name, 10) : NaN
                var square = n >= 1 && n <= 8 ? Layout._square(n) : null
                return { idRole: square ? "equal_" + n + "x" + n + ".json" : name, nameRole: name,
                         cellNumberRole: square ? square.cellnumber : 0,
                         cellRectRole: square ? square.cellRect : [] }
            })
        }
    })
}
