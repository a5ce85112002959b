import QtTest 1.2
TestCase { name: "EventSearchPixels" }
