#include "Preferences.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

Preferences::Preferences(const QString &defaultFile, QObject *parent)
    : QObject(parent), m_defaultFile(defaultFile)
{
    reload();
}

QString Preferences::fileFromEnvironment(const QString &defaultFile)
{
    const QByteArray env = qgetenv("KESL_PREFERENCES_FILE");
    return env.isEmpty() ? defaultFile : QString::fromLocal8Bit(env);
}

bool Preferences::reload()
{
    m_sourceFile = fileFromEnvironment(m_defaultFile);
    m_settings.clear();
    m_error.clear();

    QFile f(m_sourceFile);
    if (!f.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot open %1: %2").arg(m_sourceFile, f.errorString());
    } else {
        QJsonParseError perr;
        const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &perr);
        if (perr.error != QJsonParseError::NoError)
            m_error = QStringLiteral("%1: %2 at offset %3").arg(m_sourceFile, perr.errorString()).arg(perr.offset);
        else if (!doc.isObject())
            m_error = QStringLiteral("%1: the document is not a JSON object").arg(m_sourceFile);
        else
            m_settings = doc.object().toVariantMap();
    }
    if (!m_error.isEmpty())
        qWarning().noquote() << "Preferences:" << m_error;
    emit settingsChanged();
    return m_error.isEmpty();
}
