import QtQuick 2.15
import "../MainTab"

// What the toolbar keeps about its tabs: the view object of each tab (in creation order) and the
// open tabs of the kinds that may exist once.
QtObject {
    id: vm

    // [{ uid, panelObj }]
    property var tabViewRecords: []
    // [{ type, uid }]
    property var uniqueTabs: []

    function indexOf(uid) {
        for (var i = 0; i < tabViewRecords.length; ++i)
            if (tabViewRecords[i].uid === uid)
                return i
        return -1
    }
    function viewOf(uid) {
        var i = indexOf(uid)
        return i >= 0 ? tabViewRecords[i].panelObj : null
    }
    function uniqueUidOf(type) {
        for (var i = 0; i < uniqueTabs.length; ++i)
            if (uniqueTabs[i].type === type)
                return uniqueTabs[i].uid
        return ""
    }
    function addUnique(type, uid) {
        var l = uniqueTabs.filter(function (u) { return u.uid !== uid && u.type !== type })
        l.push({ type: type, uid: uid })
        uniqueTabs = l
    }
    function forgetUnique(uid) {
        uniqueTabs = uniqueTabs.filter(function (u) { return u.uid !== uid })
    }

    // A new view of a uid replaces (and destroys) the earlier one.
    function setView(uid, obj) {
        var l = tabViewRecords.slice()
        var i = indexOf(uid)
        if (i >= 0) {
            var old = l[i].panelObj
            l[i] = { uid: uid, panelObj: obj }
            if (old && old !== obj)
                old.destroy()
        } else {
            l.push({ uid: uid, panelObj: obj })
        }
        tabViewRecords = l
    }

    function forget(uid) {
        var i = indexOf(uid)
        if (i >= 0) {
            var obj = tabViewRecords[i].panelObj
            var l = tabViewRecords.slice()
            l.splice(i, 1)
            tabViewRecords = l
            if (obj)
                obj.destroy()
        }
        forgetUnique(uid)
    }

    function uids() {
        return tabViewRecords.map(function (r) { return r.uid })
    }
}
