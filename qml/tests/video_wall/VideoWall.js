.pragma library

function screen(id, x, y, w, h) {
    return { idRole: id, xRole: x, yRole: y, widthRole: w, heightRole: h, normalizeXRole: x, normalizeYRole: y }
}
// Three screens in a row, small enough for the offscreen suites.
var three = [screen(0, 0, 0, 400, 300), screen(1, 400, 0, 400, 300), screen(2, 800, 0, 400, 300)]

// Permission numbers of the user-management plug-in.
var live = 0, alarmOperation = 3, eMapOperation = 5

// Puts the tests' counting panels (panels/) in the settings page in place of the settings bundle's
// (whose stand-in saves nothing); the page's own start-up panel stays.
function useCountingPanels(preference) {
    preference.panelSources = preference.panelSources.map(function (source) {
        var m = String(source).match(/\/Senvarro\/QML\/Matrix\/(\w+)\.qml$/)
        return m ? Qt.resolvedUrl("panels/" + m[1] + ".qml") : source
    })
}
