import QtQuick 2.15

// The protected files waiting for a password ({ mountPath, filePath } as the standalone player
// reported them) and one try of a password on all of them: every file it opens is handed back at
// once through verifySuccess; those it does not open stay listed. The password itself is never
// written anywhere: it goes to the plug-in and back to the owner only.
//   vm.initialModel([{ mountPath: "/mnt/a", filePath: "file:///clips/a.mp4" }])
//   vm.verifyAllPassword("s3cret")   // verifySuccess("/mnt/a", "file:///clips/a.mp4", "s3cret")
QtObject {
    id: root

    readonly property ListModel model: ListModel {}
    readonly property int count: model.count
    readonly property bool showSwitchButton: model.count > 1
    property bool showSuccess: false
    property bool showFail: false
    readonly property string applyText: model.count > 1 ? qsTr("Apply all") : qsTr("Apply")
    property var standalonePlayer: typeof StandalonePlayerPlugin !== "undefined" ? StandalonePlayerPlugin : null
    // the characters a password may not hold
    readonly property var forbidden: ["'", "\"", ">", "<", "&"]

    signal verifySuccess(string mountPath, string filePath, string password)

    function initialModel(encryptedList) {
        model.clear()
        showSuccess = false
        showFail = false
        ;(encryptedList || []).forEach(function (f) {
            if (f && f.mountPath !== undefined)
                model.append({ mountPath: String(f.mountPath), filePath: String(f.filePath || "") })
        })
    }
    function isValidPassword(password) {
        var p = String(password === undefined || password === null ? "" : password)
        return !forbidden.some(function (c) { return p.indexOf(c) >= 0 })
    }
    // Returns how many files the password did not open (-1 when it was not tried).
    function verifyAllPassword(password) {
        if (!isValidPassword(password) || String(password) === "" || model.count === 0)
            return -1
        var p = String(password)
        var opened = []
        for (var k = 0; k < model.count; ++k) {
            var row = model.get(k)
            if (standalonePlayer && standalonePlayer.verifyVideoPassword(row.mountPath, p) === true) {
                opened.push(k)
                verifySuccess(row.mountPath, row.filePath, p)
            }
        }
        // all opened: the rows stay under the success mark until the window closes
        if (opened.length === model.count) {
            showSuccess = true
            return 0
        }
        for (var j = opened.length - 1; j >= 0; --j)
            model.remove(opened[j])
        showFail = true
        return model.count
    }
}
