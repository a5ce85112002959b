// The user interface's log: each call goes to the host's log of the same level with the category
// "UI"; fatal and error lines are also printed. Outside the host (no uifEnv) nothing is logged, so
// documents load the same in tests and tools.

var _levels = {
    fatal: { host: "LogFatal", word: "Fatal" },
    error: { host: "LogError", word: "Error" },
    info: { host: "LogInfo" },
    debug: { host: "LogDebug" },
    trace: { host: "LogTrace" }
}

function _log(level, content, module) {
    if (typeof uifEnv === "undefined" || typeof framework === "undefined" || framework === null)
        return
    var m = module === undefined ? "QML" : String(module)
    var text = String(content)
    var l = _levels[level]
    if (l.word !== undefined)
        console.log("[" + l.word + "][" + m + "] " + text)
    framework[l.host](text, "UI", m)
}

function fatal(content, module) { _log("fatal", content, module) }
function error(content, module) { _log("error", content, module) }
function info(content, module) { _log("info", content, module) }
function debug(content, module) { _log("debug", content, module) }
function trace(content, module) { _log("trace", content, module) }

if (typeof String.prototype.capitalize !== "function") {
    String.prototype.capitalize = function () {
        return this.length === 0 ? "" : this.charAt(0).toUpperCase() + this.slice(1)
    }
}
