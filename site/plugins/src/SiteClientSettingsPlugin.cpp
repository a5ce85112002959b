#include "SitePluginSupport.h"

#include <QTemporaryDir>

#include <memory>

#include "MediaSource.h"
#include "PrivateSettingsFile.h"
#include "ScriptedMedia.h"

// ---- client settings -----------------------------------------------------------------------------

namespace {
// In the user's configuration folder, one file for the stand-in's settings. It holds the stored
// sign-in (with auto sign-in the password's hash, which the server accepts as the password): it is
// made private before anything is written to it, and a name that is no plain file is refused
// instead of read (opening a FIFO would wait for ever).
QSettings *openClientSettings(QString &problem)
{
    const QString organization = QStringLiteral("KORVANE Inc");
    // The user-scope folder the settings of the organisation go to (as QSettings::setPath may have
    // moved it), from the organisation-wide file's name.
    const QString folder =
        QFileInfo(QSettings(QSettings::IniFormat, QSettings::UserScope, organization).fileName()).absolutePath();
    const QString path = folder + QLatin1Char('/') + organization + QStringLiteral("/Kesl2LocalSite.ini");
    QString error;
    if (PrivateSettingsFile::Prepare(path, &error))
        return new QSettings(path, QSettings::IniFormat);
    problem = QStringLiteral("ClientSettingsPlugin: the settings file is not used, settings are kept for this run "
                             "only: ") + error;
    static QTemporaryDir scratch;
    return new QSettings(scratch.filePath(QStringLiteral("Kesl2LocalSite.ini")), QSettings::IniFormat);
}

// Why the settings file is not used (empty when it is).
QString g_clientSettingsProblem;

QSettings &clientSettings()
{
    static const std::unique_ptr<QSettings> s(openClientSettings(g_clientSettingsProblem));
    return *s;
}
} // namespace

SiteClientSettingsPlugin::SiteClientSettingsPlugin(QObject *parent) : SiteClientSettingsPluginBase(parent)
{
    QSettings &s = clientSettings();
    if (!g_clientSettingsProblem.isEmpty()) {
        logError(g_clientSettingsProblem);
        qWarning("%s", qUtf8Printable(g_clientSettingsProblem));
    }
    // The local site's stations are reached through its server: their own addresses are made up.
    setSubstationStreamingRelay(true);
    // Clips go into the user's videos folder until the user chooses another.
    setExportPath(QStandardPaths::writableLocation(QStandardPaths::MoviesLocation));
    for (const char *key : kKeptInSettingsFile) {
        const QMetaProperty p = metaObject()->property(metaObject()->indexOfProperty(key));
        if (s.contains(QLatin1String(key)))
            p.write(this, s.value(QLatin1String(key)));
        const QMetaMethod changed = p.notifySignal();
        const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("keep()"));
        connect(this, changed, this, slot);
    }
    const QString version = QCoreApplication::applicationVersion();
    if (!version.isEmpty())
        setKesl2Version(version);
}

bool SiteClientSettingsPlugin::chartVisibility(const char *key) const
{
    return clientSettings().value(QLatin1String(key), false).toBool();
}

void SiteClientSettingsPlugin::setChartVisibility(const char *key, bool shown)
{
    clientSettings().setValue(QLatin1String(key), shown);
    clientSettings().sync();
}

void SiteClientSettingsPlugin::addDisplayGPSes(const QVariantList &ids)
{
    QStringList shown = gpsDisplayList().toStringList();
    for (const QVariant &id : ids) {
        const QString text = id.toString();
        if (!text.isEmpty() && !shown.contains(text))
            shown.append(text);
    }
    setGpsDisplayList(shown);
}

void SiteClientSettingsPlugin::removeDisplayGPSes(const QVariantList &ids)
{
    QStringList shown = gpsDisplayList().toStringList();
    for (const QVariant &id : ids)
        shown.removeAll(id.toString());
    setGpsDisplayList(shown);
}

bool SiteClientSettingsPlugin::onInit(QQmlContext *context)
{
    m_engine = context->engine();
    return true;
}

bool SiteClientSettingsPlugin::addOneLifeLocalDB(const QVariant &mountPath, const QVariant &)
{
    const QString path = mountPath.toString();
    const bool ok = SiteLocalMounts::setRegistered(path, true);
    if (ok) {
        setLocalDBList(SiteLocalMounts::registeredPaths());
        siteChanged(QLatin1String(SiteLocalMounts::kChanged));
        playMountsFromFiles();
    } else {
        const SiteMount *m = SiteLocalMounts::find(path);
        logError(m ? QStringLiteral("ClientSettingsPlugin.addOneLifeLocalDB: \"%1\" is protected and no password opened it").arg(path)
                   : QStringLiteral("ClientSettingsPlugin.addOneLifeLocalDB: no mount at \"%1\"").arg(path));
    }
    later(this, [this, ok, path] { emit addLocalDBResp(ok, path); });
    return ok;
}

bool SiteClientSettingsPlugin::removeLocalDB(const QVariant &mountPath)
{
    const QString path = mountPath.toString();
    const bool ok = SiteLocalMounts::find(path) && SiteLocalMounts::setRegistered(path, false);
    if (ok) {
        setLocalDBList(SiteLocalMounts::registeredPaths());
        siteChanged(QLatin1String(SiteLocalMounts::kChanged));
        playMountsFromFiles();
    } else {
        logError(QStringLiteral("ClientSettingsPlugin.removeLocalDB: no mount at \"%1\"").arg(path));
    }
    later(this, [this, ok, path] { emit removeLocalDBResp(ok, path); });
    return ok;
}

void SiteClientSettingsPlugin::playMountsFromFiles()
{
    // A signed-in program plays from the site's media server, which has no mounts: its video
    // items stay with the server.
    QObject *framework = m_engine ? m_engine->rootContext()->contextProperty(QStringLiteral("framework")).value<QObject *>()
                                  : nullptr;
    if (!framework || !framework->property("isStandalone").toBool()) {
        logInfo(QStringLiteral("ClientSettingsPlugin: a local database plays in the standalone player only"));
        return;
    }
    if (!m_mediaFolder)
        m_mediaFolder = std::make_unique<QTemporaryDir>();
    QSaveFile out(m_mediaFolder->filePath(QStringLiteral("mounts.json")));
    if (!m_mediaFolder->isValid() || !out.open(QIODevice::WriteOnly) || out.write(SiteLocalMounts::mediaFixture()) < 0 ||
        !out.commit()) {
        logError(QStringLiteral("ClientSettingsPlugin: the mounts' stream fixture not written: ") + out.errorString());
        return;
    }
    // The video items play the mounts from the site's streams in place of the network.
    ScriptedMedia *media = ScriptedMedia::instance();
    if (!media->loadFixture(out.fileName())) {
        logError(QStringLiteral("ClientSettingsPlugin: the mounts not handed to the video items: ") + media->lastError());
        return;
    }
    MediaSource::setCurrent(media);
}

void SiteClientSettingsPlugin::keep()
{
    const int signal = senderSignalIndex();
    // The kept properties are the generated base's: the whole table is searched, not only the
    // properties this class declares itself (it declares none).
    for (int i = 0; i < metaObject()->propertyCount(); ++i) {
        const QMetaProperty p = metaObject()->property(i);
        if (p.hasNotifySignal() && p.notifySignalIndex() == signal) {
            clientSettings().setValue(QLatin1String(p.name()), p.read(this));
            clientSettings().sync();
            return;
        }
    }
}
