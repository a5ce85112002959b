#pragma once
// The wire format of the Tessaline WebSocket link, shared by the transport and the test server.
//
// Every text frame is one compact JSON object, the envelope, whose "t" member names its kind:
//   {"t":"login","user":..,"password":..,"authType":..,"passwordHashed":bool}    client, first frame
//   {"t":"login","ok":true,"status":n}  or  {"t":"login","ok":false,"reason":n}  server's answer
//   {"t":"cmd","id":n,"name":..,"relay":..,"timeoutMs":n,"body":"<body text>"}  client command
//   {"t":"reply","id":n,"ok":bool,"finish":bool,"body":".."}                      server reply
//   {"t":"event","name":..,"body":".."}                                          server event
// Ids are per connection and numeric: context pointers never go on the wire.

#include <QString>
#include <QVariantMap>

namespace TessalineWire {

inline const QString Login = QStringLiteral("login");
inline const QString Cmd = QStringLiteral("cmd");
inline const QString Reply = QStringLiteral("reply");
inline const QString Event = QStringLiteral("event");

QString ComposeLogin(const QString& user, const QString& password, const QString& authType, bool passwordHashed);
QString ComposeLoginAccepted(int status);
QString ComposeLoginRefused(int reason);
QString ComposeCommand(qint64 id, const QString& name, const QString& relay, int timeoutMs, const QString& body);
QString ComposeReply(qint64 id, bool ok, bool finish, const QString& body);
QString ComposeEvent(const QString& name, const QString& body);

// Reads an envelope: a JSON object whose "t" is a text. Anything else is not an envelope.
bool Parse(const QString& frame, QVariantMap& envelope, QString& kind);

// The members of an envelope that the client reads, as they stand in the frame (invalid when absent).
struct Envelope {
    QString kind; // "t"
    QVariant id, ok, finish, status, reason, name, body;
};

// Reads an envelope as Parse does, keeping only the members above: no map is built for a frame.
bool ParseEnvelope(const QString& frame, Envelope& envelope);

// Reads a numeric id exactly; false when the member is missing, not an integer or negative.
bool ReadId(const QVariantMap& envelope, qint64& id);
bool ReadIdValue(const QVariant& value, qint64& id);

} // namespace TessalineWire
