import QtQuick 2.15
import QtTest 1.2

TestCase {
    name: "FisheyePixels"
    function test_placeholder() {}
}
