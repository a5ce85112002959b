// Receivers of the GPS map suites ("gpsReceiver" fixture kind): two live receivers on the server,
// one without a complete address, and one from a mounted database.
//
//   G_1  Van 1    10.0.0.1:5000  relay S_1, bound to map M_7
//   G_2  Van 2    10.0.0.2:5001  relay S_1/S_2, map M_8 not used
//   G_3  Bare     no host
//   L_1  Mounted  from a mounted database

function receiver(id, name, host, port, relay, map, useMap, mounted) {
    return { idRole: id, nameRole: name, hostRole: host, portRole: port, relayPathRole: relay, relatedMapRole: map,
             useRelatedMapRole: useMap, iconSharpRole: 0, iconColorRole: 0, isMountRole: mounted }
}

function receivers() {
    return { kind: "gpsReceiver", items: [
        receiver("G_1", "Van 1", "10.0.0.1", 5000, "S_1", "M_7", true, false),
        receiver("G_2", "Van 2", "10.0.0.2", 5001, "S_1/S_2", "M_8", false, false),
        receiver("G_3", "Bare", "", 0, "", "", false, false),
        receiver("L_1", "Mounted", "", 0, "", "", false, true)
    ] }
}

// Every signal the map sends to its page, recorded in order as [name, args...].
var pageSignals = ["setCenter", "addMarker", "updateMarkerDisplay", "setMarkerName", "deleteMarker",
                   "changeFocusMarker", "addPath", "updatePathPosition", "deletePath", "updatePathFocusState",
                   "updatePathDisplay", "findPlaceAndSetCenter", "setOpacity", "setMarkerToCenter"]

function recordPage(channel, log) {
    pageSignals.forEach(function (name) {
        channel[name].connect(function () {
            log.push([name].concat(Array.prototype.slice.call(arguments)))
        })
    })
}

function of(log, name) {
    return log.filter(function (e) { return e[0] === name }).map(function (e) { return e.slice(1) })
}

// Receivers of the GPS list: relayed through the site's stations (S_10 is disconnected, S_2/S_3 a
// sub-station of S_2), names in no order, one without an address.
//
//   G_1  Van 1        relay S_1
//   T_1  Truck 1      relay S_10 (disconnected)
//   V_N  Van (north)  relay S_2/S_3
//   B_9  Bus 9        no relay
//   G_3  Bare         no host: not listed
//   L_1  Mounted      from a mounted database
function listReceivers() {
    return { kind: "gpsReceiver", items: [
        receiver("G_1", "Van 1", "10.0.0.1", 5000, "S_1", "/Campus/Parking", true, false),
        receiver("T_1", "Truck 1", "10.0.0.3", 5002, "S_10", "", false, false),
        receiver("V_N", "Van (north)", "10.0.0.4", 5003, "S_2/S_3", "", false, false),
        receiver("B_9", "Bus 9", "10.0.0.5", 5004, "", "", false, false),
        receiver("G_3", "Bare", "", 0, "", "", false, false),
        receiver("L_1", "Mounted", "", 0, "", "", false, true)
    ] }
}
