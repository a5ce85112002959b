#pragma once
// Stand-in for the product's preferences module: a read-only tree of product settings loaded from a
// JSON document. The document beside the module is the default; KESL_PREFERENCES_FILE names another
// one so that a test can switch features or styles.
#include <QObject>
#include <QVariantMap>

class Preferences : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantMap settings READ settings NOTIFY settingsChanged)
    Q_PROPERTY(QString sourceFile READ sourceFile NOTIFY settingsChanged)
    Q_PROPERTY(QString errorString READ errorString NOTIFY settingsChanged)

public:
    explicit Preferences(const QString &defaultFile, QObject *parent = nullptr);

    QVariantMap settings() const { return m_settings; }
    QString sourceFile() const { return m_sourceFile; }
    QString errorString() const { return m_error; }

    // Reads the document again (the environment variable is looked at anew). Returns false and keeps
    // an empty tree when the file is missing or is not a JSON object.
    Q_INVOKABLE bool reload();

    static QString fileFromEnvironment(const QString &defaultFile);

signals:
    void settingsChanged();

private:
    QString m_defaultFile;
    QString m_sourceFile;
    QString m_error;
    QVariantMap m_settings;
};
