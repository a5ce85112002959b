#pragma once
// QML hands paths over as either "file:" URLs (from dialogs and Qt.resolvedUrl) or plain paths.

#include <QString>
#include <QUrl>

inline QString localPathOf(const QString &path)
{
    return path.startsWith(QLatin1String("file:")) ? QUrl(path).toLocalFile() : path;
}
