pragma Singleton
import QtQuick 2.15

BaseCommander {
    command: "hideScreenIndex"
    function run(logic, parameter) { return logic.hideScreenIndex() }
}
