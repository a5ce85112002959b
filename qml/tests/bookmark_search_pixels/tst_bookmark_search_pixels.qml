import QtQuick 2.15
import QtTest 1.2

TestCase {
    name: "BookmarkSearchPixels"
    function test_placeholder() { verify(true) }
}
