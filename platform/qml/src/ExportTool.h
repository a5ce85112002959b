#pragma once
// File-name helpers of the snapshot and export views.
#include <QQuickItem>

class ExportTool : public QQuickItem
{
    Q_OBJECT
public:
    using QQuickItem::QQuickItem;

    // Makes the folder and its parents; true when it exists afterwards.
    Q_INVOKABLE bool mkpath(const QString &path) const;
    // basePath + "." + the format's extension; when that file exists, "_1", "_2", ... is put
    // before the extension until the name is free. Empty for an empty or relative base path, one
    // with a ".." segment, or one holding NUL.
    Q_INVOKABLE QString availableFileName(const QString &basePath, const QString &format) const;
};
