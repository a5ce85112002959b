import QtQuick 2.15

// One command of the video wall: run(logic, parameter) does it on the client's logic and answers
// what the outside caller gets back.
QtObject {
    property string command: ""
    function run(logic, parameter) { return undefined }
}
