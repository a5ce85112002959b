// Dates as the timeline shows them: in the server's zone inside the host (through the
// server-information plug-in), in the computer's zone outside it, so the component also runs in
// tools and previews without a server.
.import "../../../js/SrvDateCtrl.js" as Server

function _inHost() {
    return typeof uifEnv !== "undefined"
}

function getFormattedStr(utc, fmt) {
    return _inHost() ? Server.getFormattedStr(utc, fmt) : Qt.formatDateTime(new Date(utc), fmt)
}

// Seconds to add to UTC to get the wall-clock time at that instant.
function getUtcOffsetSec(utc) {
    return _inHost() ? Server.getUtcOffsetSec(utc) : -new Date(utc).getTimezoneOffset() * 60
}
