#include "FrameworkCommon.h"

#include <QQmlEngine>

FrameworkCommon::FrameworkCommon() : QObject(nullptr)
{
    // Enums only: QML never makes one of its own.
    qmlRegisterUncreatableType<FrameworkCommon>("com.korvane.frameworkcommon", 1, 0, "FrameworkCommon",
                                                QStringLiteral("FrameworkCommon only carries enums"));
}

void FrameworkCommon::Init()
{
    static FrameworkCommon instance;
    Q_UNUSED(instance);
}
