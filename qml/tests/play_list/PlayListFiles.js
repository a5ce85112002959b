.pragma library
// The folder of recording files made by tests/stream_fixture/make_play_list_files.py beside the
// stream clips, and a standalone-player fake that mounts them: a file whose head is no recording
// fails, "locked_*" files are protected (a and b share a password), every other one is mounted at
// the stream fixture's local-database location named in `mounts` (played through the stand-in). A
// recording opens with the size of its first box, whose first byte is zero, so the harness's text
// read gives nothing for it and the whole text for a text file.
//   PlayListFiles.useMounting(StandalonePlayerPlugin, benchControl, folder)

var mounts = {
    "alpha.mp4": "LDB_2", "beta.3gp": "LDB_3", "delta.mp4": "LDB_4", "epsilon.mp4": "LDB_5",
    "gamma.mp4": "LDB_6", "locked_a.mp4": "LDB_7", "locked_b.mp4": "LDB_8", "locked_c.mp4": "LDB_9",
    "older.mp4": "LDB_2"
}
// the stream fixture's location of each playable mount path
var locations = { "LDB_2": "Loc41", "LDB_3": "Loc42", "LDB_4": "Loc43", "LDB_5": "Loc44", "LDB_6": "Loc45",
                  "LDB_7": "Loc46" }
var passwords = { "LDB_7": "amber-42", "LDB_8": "amber-42", "LDB_9": "cobalt-7" }

function folder(clipFolder) { return clipFolder + "/play-list" }
function url(clipFolder, name) { return "file://" + folder(clipFolder) + "/" + name }
function baseName(address) { return String(address).replace(/^.*\//, "") }

// Makes the fake mount what it is given, answering on a later turn as the plug-in does.
function useMounting(player, bench) {
    var r = player.returns || {}
    r.mountFiles = function (list) {
        var ok = [], failed = [], locked = []
        list.forEach(function (address) {
            var name = baseName(address)
            var path = decodeURIComponent(String(address).replace(/^file:\/\//, ""))
            var head = bench.readTextFile(path)
            var mount = mounts[name]
            if (head !== "" || mount === undefined)
                failed.push(address)
            else if (name.indexOf("locked_") === 0)
                locked.push({ mountPath: mount, filePath: address })
            else
                ok.push({ mountPath: mount, filePath: address })
        })
        player.emitLater("mountFilesResponse", ok, failed, locked)
        return true
    }
    r.verifyVideoPassword = function (mountPath, password) { return passwords[mountPath] === password }
    player.returns = r
}

// Puts the playable mount paths into the fixture's location model, as the topology holds a mounted
// file: node id "<mount>/Loc1".
function addLocations(fixture, locationModel, localDBQuery) {
    Object.keys(locations).forEach(function (mount) {
        var item = locationModel.FindItem("", false)
        var parent = item ? item.getData("childModelRole") : locationModel
        fixture.insertRecord(parent, "location", { idRole: mount + "/Loc1", locationRole: locations[mount],
                                                   nameRole: mount, queryFromRole: localDBQuery,
                                                   relayPathRole: mount })
    })
}
