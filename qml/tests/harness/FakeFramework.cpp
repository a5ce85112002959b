/*
 * Plays the host's framework object for QML tests: it records calls and log lines, holds settings,
 * and answers connection attempts from a script. startMessenger() records the call, stores the
 * settings through set() and hands the script to playAnswers(), which has emitAnswer() turn each
 * entry into a signal from the event loop. m_generation numbers the attempts, so that a newer one
 * silences the script of an older one. m_linkUp follows the emitted signals and decides whether
 * stopMessenger() has a link to end.
 */
#include "FakeFramework.h"

#include <QMetaProperty>
#include <QPointer>
#include <QTimer>

void FakeFramework::record(const QString &name, const QVariantList &args)
{
    m_calls.append(QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("args"), args}});
    emit callsChanged();
}

void FakeFramework::log(int level, const QString &text, const QString &category, const QString &module)
{
    m_logs.append(QVariantMap{{QStringLiteral("level"), level},
                              {QStringLiteral("text"), text},
                              {QStringLiteral("category"), category},
                              {QStringLiteral("module"), module}});
    emit logsChanged();
}

bool FakeFramework::startMessenger(const QString &host, int port, const QString &username, const QString &password,
                                   const QString &authType, bool passwordHashed)
{
    // Recorded as passed, with empty texts and zeros, before any setting changes.
    record(QStringLiteral("startMessenger"), {host, port, username, password, authType, passwordHashed});
    // Each non-empty argument replaces the stored setting, like the host does.
    if (!host.isEmpty()) set(QStringLiteral("host"), host);
    // Port 0 counts as not given and keeps the stored port.
    if (port != 0) set(QStringLiteral("port"), port);
    if (!username.isEmpty()) set(QStringLiteral("username"), username);
    if (!password.isEmpty()) set(QStringLiteral("password"), password);
    if (!authType.isEmpty()) set(QStringLiteral("authType"), authType);
    // The flag belongs to the password: with a password it is stored as given, even false. Without
    // one, only true is stored, and false leaves the setting as it was.
    if (!password.isEmpty()) set(QStringLiteral("passwordHashed"), passwordHashed);
    else if (passwordHashed) set(QStringLiteral("passwordHashed"), true);
    // Raised even when no answers follow, so an earlier attempt's remaining answers are dropped in
    // any case.
    ++m_generation;
    if (m_messengerResult && !m_answers.isEmpty())
        playAnswers(m_answers, m_generation);
    return m_messengerResult;
}

// Emits one answer per zero-delay timer, so the first comes only after startMessenger() has
// returned and QML can react between two answers.
void FakeFramework::playAnswers(QVariantList rest, quint64 generation)
{
    QPointer<FakeFramework> self(this);
    QTimer::singleShot(0, this, [self, rest, generation]() mutable {
        // If attempt 3 is still playing when attempt 4 starts, the timer carrying 3 finds the
        // numbers unequal and ends that script.
        if (!self || self->m_generation != generation || rest.isEmpty())
            return;
        const QVariant next = rest.takeFirst();
        self->emitAnswer(next);
        // A slot reached by the signal may have deleted this object, so the pointer is checked
        // again before it is used.
        if (self && !rest.isEmpty())
            self->playAnswers(rest, generation);
    });
}

bool FakeFramework::emitAnswer(const QVariant &answer)
{
    QString name;
    int arg = 0;
    // An answer is a bare name or a list of name and number: "messengerConnected" emits with 0,
    // ["messengerError", 5] with 5. The type test keeps a plain string out of the list branch.
    if (answer.canConvert<QVariantList>() && answer.type() != QVariant::String) {
        const QVariantList l = answer.toList();
        if (l.isEmpty())
            return false;
        name = l.at(0).toString();
        if (l.size() > 1)
            arg = l.at(1).toInt();
    } else {
        name = answer.toString();
    }
    if (name == QLatin1String("messengerConnecting")) {
        emit messengerConnecting();
    } else if (name == QLatin1String("messengerConnected")) {
        // Set before the signal, so a slot that calls stopMessenger() at once finds the link up.
        m_linkUp = true;
        emit messengerConnected(arg);
    } else if (name == QLatin1String("messengerAuthenticationFailed")) {
        emit messengerAuthenticationFailed(arg);
    } else if (name == QLatin1String("messengerError")) {
        emit messengerError(arg);
    } else if (name == QLatin1String("messengerDisconnected")) {
        // Cleared before the signal, so a stopMessenger() call from a slot does not schedule a
        // second disconnect.
        m_linkUp = false;
        emit messengerDisconnected();
    } else {
        // playAnswers() ignores this result: an unknown name emits nothing and the script goes on
        // with the next entry.
        return false;
    }
    return true;
}

bool FakeFramework::stopMessenger()
{
    record(QStringLiteral("stopMessenger"), {});
    // A live link ends, like the real one, with messengerDisconnected; an attempt still being
    // scripted ends with it too.
    if (m_messengerResult && m_linkUp) {
        // The link counts as up until the answer is emitted. A second stop before that raises the
        // number again, which drops the first pending answer, so messengerDisconnected comes once.
        ++m_generation;
        playAnswers({QStringLiteral("messengerDisconnected")}, m_generation);
    }
    return m_messengerResult;
}

// Levels run from 1 for fatal to 5 for trace, so a higher number means a less serious line.
void FakeFramework::LogFatal(const QString &t, const QString &c, const QString &m) { log(1, t, c, m); }
void FakeFramework::LogError(const QString &t, const QString &c, const QString &m) { log(2, t, c, m); }
void FakeFramework::LogInfo(const QString &t, const QString &c, const QString &m) { log(3, t, c, m); }
void FakeFramework::LogDebug(const QString &t, const QString &c, const QString &m) { log(4, t, c, m); }
void FakeFramework::LogTrace(const QString &t, const QString &c, const QString &m) { log(5, t, c, m); }
void FakeFramework::clearQMLComponentCache() { record(QStringLiteral("clearQMLComponentCache"), {}); }
void FakeFramework::viewClosed() { record(QStringLiteral("viewClosed"), {}); }

void FakeFramework::clearRecords()
{
    // Both lists are emptied before either signal, so a slot sees neither half cleared. Settings,
    // link state and a running script are untouched.
    m_calls.clear();
    m_logs.clear();
    emit callsChanged();
    emit logsChanged();
}

// Returns whether the name is known, not whether anything changed; an unknown name stores nothing.
bool FakeFramework::set(const QString &name, const QVariant &value)
{
    auto assign = [&](auto &field, void (FakeFramework::*signal)()) {
        using T = std::decay_t<decltype(field)>;
        // A value that cannot be converted becomes the field type's default value, and that is
        // stored.
        const T v = value.value<T>();
        // An equal value emits no signal, so starting again with the same host does not repeat
        // hostChanged.
        if (v == field)
            return true;
        field = v;
        if (signal)
            emit(this->*signal)();
        return true;
    };
    if (name == QLatin1String("host")) return assign(m_host, &FakeFramework::hostChanged);
    if (name == QLatin1String("port")) return assign(m_port, &FakeFramework::portChanged);
    if (name == QLatin1String("username")) return assign(m_username, &FakeFramework::usernameChanged);
    if (name == QLatin1String("password")) return assign(m_password, &FakeFramework::passwordChanged);
    if (name == QLatin1String("passwordHashed")) return assign(m_passwordHashed, &FakeFramework::passwordHashedChanged);
    if (name == QLatin1String("authType")) return assign(m_authType, &FakeFramework::authTypeChanged);
    if (name == QLatin1String("isStandalone")) return assign(m_isStandalone, &FakeFramework::isStandaloneChanged);
    if (name == QLatin1String("standaloneIniPath")) return assign(m_standaloneIniPath, &FakeFramework::standaloneIniPathChanged);
    // From here on the fields have no change signal, so a binding does not learn of a new value
    // through one.
    if (name == QLatin1String("loginByKeyscan")) return assign(m_loginByKeyscan, nullptr);
    if (name == QLatin1String("cameraId")) return assign(m_cameraId, nullptr);
    if (name == QLatin1String("operationMode")) return assign(m_operationMode, nullptr);
    if (name == QLatin1String("startTimestamp")) return assign(m_startTimestamp, nullptr);
    if (name == QLatin1String("uiRemoteCtrlPort")) return assign(m_uiRemoteCtrlPort, nullptr);
    if (name == QLatin1String("localeLanguage")) return assign(m_localeLanguage, nullptr);
    if (name == QLatin1String("localeCountry")) return assign(m_localeCountry, nullptr);
    if (name == QLatin1String("arch")) return assign(m_arch, nullptr);
    return false;
}
