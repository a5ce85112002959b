import QtQuick 2.15

// The regions of a schedule surface in stored order; index 0 is the focused region.
QtObject {
    id: root

    property var items: []
    readonly property int count: items.length

    function at(i) { return items[i] }
    function indexOf(region) { return items.indexOf(region) }
    function prepend(region) { items = [region].concat(items.filter(function (r) { return r !== region })) }
    function moveToFront(region) { prepend(region) }
    function remove(region) { items = items.filter(function (r) { return r !== region }) }
    // The regions taken out, for their owner to destroy.
    function takeAll() {
        var all = items
        items = []
        return all
    }
}
