import QtQuick 2.15

// The log of the user interface (reached as _GLog_): prints each line and, inside the host, hands it
// to the host's log with the category "UI".
QtObject {
    readonly property int fatal: 0
    readonly property int error: 1
    readonly property int info: 2
    readonly property int debug: 3
    readonly property int trace: 4
    property bool enableLog: true

    readonly property var _words: ["Fatal", "Error", "Info", "Debug", "Trace"]
    readonly property var _hostCalls: ["LogFatal", "LogError", "LogInfo", "LogDebug", "LogTrace"]

    function levelWord(type) {
        return (type >= 0 && type < _words.length && type === Math.floor(type)) ? _words[type] : ""
    }
    function format(type, module, cnt) {
        return "[UI][" + levelWord(type) + "][" + module + "] " + cnt
    }
    function log(type, module, cnt) {
        if (!enableLog)
            return
        console.log(format(type, module, cnt))
        if (typeof uifEnv === "undefined" || typeof framework === "undefined" || framework === null)
            return
        var word = levelWord(type)
        if (word !== "")
            framework[_hostCalls[type]](String(cnt), "UI", String(module))
    }
}
