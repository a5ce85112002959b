pragma Singleton
import QtQuick 2.15

// A name no commander has: said on the console, nothing changes, nothing is answered.
BaseCommander {
    function run(logic, parameter) {
        console.log("the command not support")
        return undefined
    }
}
