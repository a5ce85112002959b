pragma Singleton
import QtQuick 2.15

FontBase {
    fileName: "Roboto-Light.ttf"
}
