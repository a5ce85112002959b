import QtQuick 2.15

// Watches the page's console messages for texts that need an answer from the view: each entry of
// `errorActionModel` ({message, action}) runs its action once, for the first message holding its
// text, and is then dropped.
QtObject {
    property var errorActionModel: []

    function run(currentMessage) {
        var text = String(currentMessage)
        for (var i = 0; i < errorActionModel.length; ++i) {
            var entry = errorActionModel[i]
            if (text.indexOf(entry.message) < 0)
                continue
            var rest = errorActionModel.slice()
            rest.splice(i, 1)
            errorActionModel = rest
            entry.action()
            return true
        }
        return false
    }
}
