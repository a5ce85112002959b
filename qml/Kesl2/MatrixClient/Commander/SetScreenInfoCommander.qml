pragma Singleton
import QtQuick 2.15

BaseCommander {
    command: "setScreenInfo"
    function run(logic, parameter) { return logic.setScreenInfo(parameter) }
}
