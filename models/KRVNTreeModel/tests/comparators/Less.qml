import QtQml 2.15
QtObject {
    function compare(a, b) { return a < b; }
}
