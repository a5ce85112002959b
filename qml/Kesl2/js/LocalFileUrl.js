.pragma library
// The URL of a local folder or file for Qt.openUrlExternally: "file://" and the path with each segment
// percent-encoded and the slashes kept, as QUrl::fromLocalFile makes it. Encoding the whole path would
// encode the slashes too and name no file.
//   LocalFileUrl.fromPath("/home/op/Clips & Co #2")   // "file:///home/op/Clips%20%26%20Co%20%232"
//   LocalFileUrl.fromPath("C:\\Clips")                // "file:///C:/Clips"
// An empty path gives "". toPath is the reverse and leaves a plain path as it is, so a typed path and
// its address name the same folder:
//   LocalFileUrl.toPath("file:///home/op/Clips%20%26%20Co")   // "/home/op/Clips & Co"
//   LocalFileUrl.toPath("file:///C:/Clips")                   // "C:/Clips"
//   LocalFileUrl.toPath("/home/op/clips")                     // "/home/op/clips"

function fromPath(path) {
    if (path === undefined || path === null)
        return ""
    var p = String(path).replace(/\\/g, "/")
    if (p === "")
        return ""
    var drive = /^[A-Za-z]:/.test(p)
    var segments = p.split("/").map(function (s, i) {
        // a drive letter keeps its colon
        return (drive && i === 0) ? s : encodeURIComponent(s)
    })
    var joined = segments.join("/")
    return "file://" + (joined.charAt(0) === "/" ? "" : "/") + joined
}

function toPath(url) {
    if (url === undefined || url === null)
        return ""
    var u = String(url)
    if (!/^file:/i.test(u))
        return u
    var p = u.replace(/^file:(\/\/[^\/]*)?/i, "")
    // a stray "%" that starts no escape stays as it is
    try {
        p = decodeURIComponent(p)
    } catch (e) {
    }
    // "/C:/Clips": the drive needs no leading slash
    if (/^\/[A-Za-z]:/.test(p))
        p = p.substring(1)
    return p
}
