// A size in bytes as text in the largest unit that keeps the number at least 1 (up to TB).

function bytesToString(bytes) {
    var units = [qsTr("%1 bytes"), qsTr("%1 KB"), qsTr("%1 MB"), qsTr("%1 GB"), qsTr("%1 TB")]
    var value = Number(bytes)
    var u = 0
    while (value >= 1024 && u < units.length - 1) {
        value /= 1024
        ++u
    }
    var text = value.toFixed(2).replace(/\.00$/, "").replace(/(\.[0-9])0$/, "$1")
    return units[u].arg(text)
}
