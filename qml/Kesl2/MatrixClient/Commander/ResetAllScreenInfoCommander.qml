pragma Singleton
import QtQuick 2.15

BaseCommander {
    command: "resetAllScreenInfo"
    function run(logic, parameter) { return logic.resetAllScreenInfo() }
}
