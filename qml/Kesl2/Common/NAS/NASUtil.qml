pragma Singleton
import QtQuick 2.15

// Rows of the NAS server model by id, and the shape of paths on a NAS server: a server's root is
// two backslashes and the host, a folder its parent, one backslash and its name.
QtObject {
    function rowCount(model) {
        if (!model)
            return 0
        return typeof model.count === "number" ? model.count : model.rowCount()
    }

    // The first row whose idRole equals id, or undefined.
    function getRowById(model, id) {
        if (id === undefined || id === null || id === "")
            return undefined
        var n = rowCount(model)
        for (var r = 0; r < n; ++r) {
            var row = model.get(r)
            if (row && row.idRole !== undefined && String(row.idRole) === String(id))
                return r
        }
        return undefined
    }

    // That row's data ({idRole, nameRole, logonDomainRole, userNameRole, passwordRole}), or undefined.
    function getModelInfo(model, id) {
        var r = getRowById(model, id)
        return r === undefined ? undefined : model.get(r)
    }

    function rootPath(host) { return "\\\\" + host }

    // Anything but "\\host\folder..." is a server root (nothing above it to go up to).
    function isServerRoot(path) { return !/^\\\\.+\\.+$/.test(String(path)) }

    // A single folder name as a share may hold it: not empty, not "." or "..", none of the
    // characters that would name another folder or a pattern, no control characters. Names come
    // from the server; one that is not a plain name is never joined into a path.
    function isFolderName(name) {
        var n = String(name === undefined || name === null ? "" : name)
        return n !== "" && n !== "." && n !== ".." && !/[\\\/:*?"<>|\x00-\x1f\x7f]/.test(n)
    }

    function childPath(path, name) { return path + "\\" + name }

    function parentPath(path) {
        var p = String(path)
        if (isServerRoot(p))
            return p
        return p.substring(0, p.lastIndexOf("\\"))
    }

    function lastName(path) {
        var p = String(path)
        return p.substring(p.lastIndexOf("\\") + 1)
    }
}
