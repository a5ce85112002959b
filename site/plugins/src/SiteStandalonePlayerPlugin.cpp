#include "SitePluginSupport.h"

// ---- standalone player ---------------------------------------------------------------------------

bool SiteStandalonePlayerPlugin::mountFiles(const QVariant &files)
{
    // A list from a view arrives as a script value.
    const QVariant list = files.userType() == qMetaTypeId<QJSValue>() ? files.value<QJSValue>().toVariant() : files;
    QStringList addresses;
    for (const QVariant &f : list.toList())
        addresses << f.toString();
    addresses.sort();
    QVariantList mounted, failed, encrypted;
    for (const QString &address : qAsConst(addresses)) {
        SiteMount m;
        QString why;
        if (SiteLocalMounts::mount(address, &m, &why)) {
            const QVariantMap entry{{QStringLiteral("mountPath"), m.mountPath}, {QStringLiteral("filePath"), address}};
            (m.isProtected ? encrypted : mounted).append(entry);
        } else {
            // The file's name only: its folders are the user's business.
            logInfo(QStringLiteral("StandalonePlayerPlugin: %1 not mounted: %2").arg(QFileInfo(address).fileName(), why));
            failed.append(address);
        }
    }
    later(this, [this, mounted, failed, encrypted] { emit mountFilesResponse(mounted, failed, encrypted); });
    return true;
}

bool SiteStandalonePlayerPlugin::verifyVideoPassword(const QString &mountPath, const QString &password)
{
    QString why;
    if (SiteLocalMounts::openWith(mountPath, password, &why))
        return true;
    // Never the password itself.
    logInfo(QStringLiteral("StandalonePlayerPlugin: %1 not opened: %2").arg(mountPath, why));
    return false;
}
