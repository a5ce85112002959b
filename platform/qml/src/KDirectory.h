#pragma once
// Folder helpers of the product's core module.
#include <QQuickItem>

class KDirectory : public QQuickItem
{
    Q_OBJECT
public:
    using QQuickItem::QQuickItem;

    // A folder private to the user (mode 0700, owned by the user), never the shared /tmp:
    // $XDG_RUNTIME_DIR/Kesl2 when that folder is the user's and nobody else can write to it, else
    // ~/.cache/Kesl2/tmp.
    // Empty when no such folder can be made safely.
    Q_INVOKABLE QString tempPath() const;
    Q_INVOKABLE bool exists(const QString &path) const;
    // Refuses empty, relative and top-level paths (a slip in a caller must not wipe a home folder
    // or the current folder).
    Q_INVOKABLE bool removeRecursively(const QString &path) const;

    static QString privateTempPath();
};
