import QtQuick 2.15
import QtTest 1.2
TestCase { name: "VideoPanelPixels"; function test_placeholder() { verify(true) } }
