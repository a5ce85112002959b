// A main document that loads anywhere (no outside modules) and shows nothing: for process tests of
// start-up and exit that need the program running, not its user interface.
import QtQml 2.15

QtObject {
}
