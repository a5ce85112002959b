.pragma library
// Found cameras as the device search reports them, and the wizard made over them in a test.

// A found camera: brand 0 the maker's own, 1 ONVIF, 2 RTSP; the password is a secret no log may hold.
function cam(id, ip, status, brand, more) {
    var b = brand === undefined ? 0 : brand
    var r = { idRole: id, ipRole: ip, macRole: "00:1A:2B:3C:4D:" + (id < 10 ? "0" : "") + id, portRole: 80 + id,
              modelRole: "KV-" + (100 + id), typeRole: 1, statusRole: status === undefined ? 6 : status,
              userNameRole: "admin", passwordRole: "cam-secret-" + id, ipForSortRole: ip,
              brandNameRole: ["krvn", "onvif", "rtsp"][b], hostNameRole: "", brandRole: b, urlRole: "",
              channelNumRole: 1, previousStatusRole: 6, manuallyAddedRole: false, useHTTPSRole: false,
              streamingProtocolRole: "TCP" }
    for (var k in more || {})
        r[k] = more[k]
    return r
}

// Five cameras with the statuses the page tells apart.
function mixed() {
    return [cam(5, "10.0.0.15", 1), cam(2, "10.0.0.12", 2, 1), cam(9, "192.168.1.9", 3, 2),
            cam(7, "10.0.0.7", 5), cam(3, "172.16.0.3", 6)]
}

function description(rows) {
    return { kind: "foundCamera", items: rows }
}
