import QtQuick 2.15
import "Commander"

// The command entry of the video wall. The outside plug-in finds it by its object name and calls
// execute(command, parameter); the answer is the commander's.
QtObject {
    objectName: "matrixClientAction"
    property var logic: null

    function commanderOf(command) {
        switch (command) {
        case SetScreenInfoCommander.command: return SetScreenInfoCommander
        case ResetAllScreenInfoCommander.command: return ResetAllScreenInfoCommander
        case ShowScreenIndexCommander.command: return ShowScreenIndexCommander
        case HideScreenIndexCommander.command: return HideScreenIndexCommander
        default: return InvalidCommander
        }
    }
    function execute(command, parameter) {
        var c = commanderOf(command)
        if (c !== InvalidCommander && !logic) {
            console.log("the command came before the client was ready:", command)
            return false
        }
        return c.run(logic, parameter)
    }
}
