#include "TessalineWire.h"

#include "Quodrel.h"

namespace TessalineWire {

namespace {
QString Write(const QVariantMap& envelope)
{
    QString text;
    Quodrel::serialize(envelope, text); // only texts, booleans and integers: cannot fail
    return text;
}
} // namespace

QString ComposeLogin(const QString& user, const QString& password, const QString& authType, bool passwordHashed)
{
    return Write({{"t", Login},
                  {"user", user},
                  {"password", password},
                  {"authType", authType},
                  {"passwordHashed", passwordHashed}});
}

QString ComposeLoginAccepted(int status)
{
    return Write({{"t", Login}, {"ok", true}, {"status", status}});
}

QString ComposeLoginRefused(int reason)
{
    return Write({{"t", Login}, {"ok", false}, {"reason", reason}});
}

QString ComposeCommand(qint64 id, const QString& name, const QString& relay, int timeoutMs, const QString& body)
{
    return Write({{"t", Cmd},
                  {"id", qlonglong(id)},
                  {"name", name},
                  {"relay", relay},
                  {"timeoutMs", timeoutMs},
                  {"body", body}});
}

QString ComposeReply(qint64 id, bool ok, bool finish, const QString& body)
{
    return Write({{"t", Reply}, {"id", qlonglong(id)}, {"ok", ok}, {"finish", finish}, {"body", body}});
}

QString ComposeEvent(const QString& name, const QString& body)
{
    return Write({{"t", Event}, {"name", name}, {"body", body}});
}

bool Parse(const QString& frame, QVariantMap& envelope, QString& kind)
{
    QVariant value;
    if (!Quodrel::parse(frame, value) || value.userType() != QMetaType::QVariantMap)
        return false;
    QVariantMap map = value.toMap();
    const QVariant t = map.value(QStringLiteral("t"));
    if (t.userType() != QMetaType::QString)
        return false;
    kind = t.toString();
    envelope = std::move(map);
    return true;
}

bool ParseEnvelope(const QString& frame, Envelope& envelope)
{
    Envelope e;
    QVariant kind;
    auto slotOf = [&](const QString& name) -> QVariant* {
        return name == QLatin1String("t")        ? &kind
               : name == QLatin1String("id")     ? &e.id
               : name == QLatin1String("ok")     ? &e.ok
               : name == QLatin1String("finish") ? &e.finish
               : name == QLatin1String("status") ? &e.status
               : name == QLatin1String("reason") ? &e.reason
               : name == QLatin1String("name")   ? &e.name
               : name == QLatin1String("body")   ? &e.body
                                                 : nullptr;
    };
    // Members the client does not read are checked and passed over, never built: one may be large.
    // A repeated member keeps its last value, as in a map.
    const bool ok = Quodrel::parseMembers(
        frame, [&](const QString& name) { return slotOf(name) != nullptr; },
        [&](const QString& name, QVariant& value) {
            *slotOf(name) = std::move(value);
            return true;
        });
    if (!ok || kind.userType() != QMetaType::QString)
        return false;
    e.kind = kind.toString();
    envelope = std::move(e);
    return true;
}

bool ReadId(const QVariantMap& envelope, qint64& id)
{
    return ReadIdValue(envelope.value(QStringLiteral("id")), id);
}

bool ReadIdValue(const QVariant& v, qint64& id)
{
    switch (v.userType()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        id = v.toLongLong();
        return id >= 0;
    default:
        return false; // doubles, texts, huge numbers: not an id of ours
    }
}

} // namespace TessalineWire
