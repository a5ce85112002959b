import QtQuick 2.15

CountingPanel { objectName: "languagePanel"; title: "Language" }
