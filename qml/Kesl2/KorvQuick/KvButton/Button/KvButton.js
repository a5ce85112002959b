// The delayed tooltip of one button (each button imports its own copy).

var tip = null

// Creates the tip at the pointer, 20 pixels below it; kept inside the host, flipped above the
// pointer at the host's bottom.
function createAndShowTip(button, tipComponent, mouseArea) {
    removeTip()
    var host = button.tooltip.host ? button.tooltip.host : button
    tip = tipComponent.createObject(host, {
        objectName: "kvtip_" + button.objectName,
        font: button.tooltip.font,
        text: button.tooltip.text,
        z: button.tooltip.z,
        visible: false
    })
    if (!tip)
        return null
    var p = host.mapFromItem(mouseArea, mouseArea.mouseX, mouseArea.mouseY)
    var x = p.x, y = p.y + 20
    if (host !== button) {
        if (x + tip.width > host.width)
            x = host.width - tip.width
        if (y + tip.height > host.height)
            y = host.height - tip.height - button.height
    }
    tip.arrowX = x
    tip.arrowY = y
    tip.show()
    return tip
}

function removeTip() {
    if (!tip)
        return
    // out of the host at once; the object itself goes on a later turn
    tip.visible = false
    tip.parent = null
    tip.destroy()
    tip = null
    gc()
}
