pragma Singleton
import QtQuick 2.15

BaseCommander {
    command: "showScreenIndex"
    function run(logic, parameter) { return logic.showScreenIndex(parameter) }
}
