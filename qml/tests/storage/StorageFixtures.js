.pragma library
// The storage models the tests hand out: volumes as the server reports them (drive-letter roots,
// sizes in kilobytes as texts or numbers), recording groups, NAS servers and NAS folders.

function volumes(rows) {
    return { kind: "volume", items: rows || [
        { rootPathRole: "C:/", sizeRole: "100000000", availableSizeRole: "60000000", isSystemRole: true, isNASRole: false, isRecoverRole: false },
        { rootPathRole: "D:/", sizeRole: 500000000, availableSizeRole: 50000000, isSystemRole: false, isNASRole: false, isRecoverRole: true },
        { rootPathRole: "E:/", sizeRole: 20000000, availableSizeRole: 2000000, isSystemRole: false, isNASRole: false, isRecoverRole: false },
        { rootPathRole: "\\\\nas1\\rec", sizeRole: "8000000", availableSizeRole: "6000000", isSystemRole: false, isNASRole: true, isRecoverRole: false }
    ] }
}

function groups(rows) {
    return { kind: "recordingGroup", items: rows || [] }
}

function servers(rows) {
    return { kind: "nasServer", items: rows || [
        { idRole: "srv1", nameRole: "nas1", logonDomainRole: "Host", userNameRole: "rec", passwordRole: "s3cret-Pw1" },
        { idRole: "srv2", nameRole: "10.0.0.7", logonDomainRole: "corp", userNameRole: "ops", passwordRole: "s3cret-Pw2" }
    ] }
}

function folders(names) {
    return { kind: "nasFolder", items: (names || []).map(function (n, i) { return { idRole: "f" + i, nameRole: n } }) }
}

// Clicks an item once its row or column has placed it (positioners place their children when the
// window next polishes).
function click(tc, item) {
    if (item.parent)
        tc.waitForItemPolished(item.parent)
    tc.waitForItemPolished(item)
    tc.mouseClick(item)
}

// The arguments of a spy's call as an array.
function args(spy, i) {
    return Array.prototype.slice.call(spy.signalArguments[i])
}
