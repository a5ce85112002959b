.pragma library
.import "../ViewCellFisheyeWidget/FisheyeData.js" as FisheyeData
.import "../ViewCellMultisensorWidget/MultisensorData.js" as MultisensorData
// The display modes of a dewarping cell, by kind ("fisheye" or "multisensor"): their data, how a
// mode's scheme is asked for, and how the pop-up draws them.

function data(kind) { return kind === "multisensor" ? MultisensorData : FisheyeData }

function layout(kind, name) { return data(kind).layout(name) }

// The pop-up's groups: [{name, modes: [name...]}], without the modes the mounting cannot show.
function groups(kind, mount) {
    var shown = data(kind).modesFor(mount)
    return data(kind).groups.map(function (g) {
        return { name: g.name, modes: g.modes.filter(function (m) { return shown.indexOf(m) >= 0 }) }
    })
}

// The scheme asked for by choosing a mode: [cellNum, cellRect, the marked cell (the whole circle of
// a fisheye lens, the panorama of a multi-sensor camera), isPanorama, isLinked].
function scheme(kind, mode) {
    if (kind === "multisensor")
        return [mode.cellRect.length, mode.cellRect, mode.panorama, false, false]
    return [mode.cellRect.length, mode.cellRect, mode.circle, mode.panorama, mode.linked]
}

// The cell drawn as a circle in a mode's picture: a fisheye lens's whole circle.
function circleOf(kind, mode) { return kind === "multisensor" || !mode ? -1 : mode.circle }

function pictureColor(kind, current, hovered) {
    if (kind === "multisensor")
        return current ? "#44a8f6" : hovered ? "#ffffff" : "#d9d9d9"
    return current || hovered ? "#44a8f6" : "#8a8a8a"
}

function button(kind) {
    if (kind === "multisensor")
        return { icon: "../../../img/btn_cell_layout.svg", checkedIcon: "../../../img/btn_cell_layout_selected.svg",
                 tip: "Multi-Sensor display mode" }
    return { icon: "../../../img/btn_cell_fisheye_dewarp.svg", checkedIcon: "../../../img/btn_cell_fisheye_dewarp_selected.svg",
             tip: "Fisheye display mode" }
}
