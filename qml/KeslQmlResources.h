#pragma once
// The compiled user interface (documents, scripts, qmldir files) and its assets (images, fonts)
// live in the shared library kesl2_qml. A program that links it calls keslInitQmlResources() once,
// before loading "qrc:///Kesl2/main.qml"; the call also keeps the resources from being dropped by
// the linker, and registers the interface's native types (modules Kesl2.Items, KeslQmlItems.h, and
// Kesl2.Timeline, KvSpanLayer.h).

class QQmlEngine;

void keslInitQmlResources();
void keslCleanupQmlResources();

// Makes the engine read "qrc:" URLs without a leading slash ("qrc:Kesl2/main.qml") and with ".."
// segments as their clean form ("qrc:/Kesl2/main.qml"), so that the relative imports inside such a
// document resolve too. Call it once per engine before loading the first document.
void keslInstallQmlUrlFixup(QQmlEngine *engine);
