/*
 * Checks the JSON bodies the composers and parsers exchange, together with the error and trace
 * records they leave. A fresh log capture surrounds each test and data row, so the expected error
 * list is exact: one record too many fails as surely as a missing one. Outputs start from marker
 * values such as "untouched" or "-", which shows whether a failing call wrote anything. Bodies are
 * compared as parsed maps, so member order does not matter. Some tests also feed a composed body
 * to its parser, and the last one carries a payload through request and reply.
 */
#include "FrameworkMessageParser.h"
#include "LogCapture.h"
#include "Quodrel.h"

#include <QtTest>

using namespace FrameworkMessageParserCommon;

Q_DECLARE_METATYPE(QVariant)

namespace {

// Turns a body into a map for comparison. Only the outer object is parsed: a payload held as text
// inside a member is still compared character by character, so its spacing and key order count.
// JSON that is not an object gives an empty map.
QVariantMap Obj(const QString& json)
{
    QVariant v;
    // Text that does not parse ends the whole test program instead of returning an empty map,
    // because two empty maps would compare equal and hide the mistake.
    if (!Quodrel::parse(json, v))
        qFatal("test body is not JSON: %s", qPrintable(json));
    return v.toMap();
}

// A record whose every field differs from what a parser would write, to see what it touched.
MessengerRespData SentinelResp(void* context)
{
    // The three flags are true and the texts are distinct, so a field the parser resets to its
    // default, or copies into another, stands out.
    MessengerRespData r;
    r.blockRequest = true;
    r.callByExVersion = true;
    r.finish = true;
    r.senderPluginID = "SENDER";
    r.requestName = "oldName";
    r.requestResInfo = QVariant("oldInfo");
    r.retCode = "oldCode";
    r.retCodeDesc = "oldDesc";
    r.relayPath = "oldRelay";
    // The caller passes the address of its own variable and later checks that the same address is
    // still there.
    r.context = context;
    // The parser has to replace this configuration and not edit it, since copies of the record
    // share it. The test compares the pointers to tell the two apart.
    r.config.reset(new ConfigPluginServer("oldPlugin", "oldConfigRelay", true));
    return r;
}

} // namespace

// Holds the one log capture of the running test. The pointer is null between tests, so anything
// that reads the log may run only between init and cleanup.
class FrameworkMessageParserTest : public QObject {
    Q_OBJECT

    LogCapture* m_log = nullptr;
    // Gives the error texts since the capture began or was last cleared, in the order written.
    // Trace records and those of the other log module are filtered out.
    QStringList errors() { return m_log->errors("FrameworkCommon"); }

private slots:
    // Qt Test calls this before each test and before each data row, so no row sees the records of
    // the one before it.
    void init()
    {
        m_log = new LogCapture;
    }
    // Runs after a failed comparison too, since that only returns from the test. Deleting the
    // capture puts back the log pointers it saved; this must happen before the next init, because
    // only one capture may exist at a time.
    void cleanup()
    {
        delete m_log;
        m_log = nullptr;
    }

    // Qt Test runs these slots in the order declared. A slot ending in "_data" is not a test
    // itself but supplies the rows of the slot whose name it extends.
    void constantsAndMetaTypes();
    void enterLeaveRecords();
    void composeDoRequest_data();
    void composeDoRequest();
    void parseDoRequest_data();
    void parseDoRequest();
    void composeDoRequestResponse_data();
    void composeDoRequestResponse();
    void parseDoRequestRequestResponse_data();
    void parseDoRequestRequestResponse();
    void parseRelayRequestResponse_data();
    void parseRelayRequestResponse();
    void composeBroadcastMessage();
    void parseReloadPluginMessage_data();
    void parseReloadPluginMessage();
    void setDataFromVariantToString();
    void subscribeEvent();
    void subscribeEventResponse_data();
    void subscribeEventResponse();
    void unsubscribeEvent();
    void eventNotifyCompose();
    void parseEventNotify_data();
    void parseEventNotify();
    void eventNotifyFromSubstation();
    void combineAndSplit_data();
    void combineAndSplit();
    void requestRoundTrip();
};

// Pins words both ends of the protocol must agree on. The expected texts are spelled out again
// here, so a change to a constant fails instead of passing against itself.
void FrameworkMessageParserTest::constantsAndMetaTypes()
{
    QCOMPARE(PluginRequest, QStringLiteral("PluginRequest"));
    QCOMPARE(PluginServerPath, QStringLiteral("/plgserver.cgi"));
    QCOMPARE(FrameworkInternalError, QStringLiteral("{2C85B19D-AE6F-45D9-B8FE-DC436FCBEABE}FrameworkInternalError"));

    RegisterMetaTypes();
    // The second call checks that registering again does no harm.
    RegisterMetaTypes();
    const char* names[] = {"FrameworkMessageParserCommon::MessengerRespData",
                           "FrameworkMessageParserCommon::EventNotifyData",
                           "FrameworkMessageParserCommon::EventNotifyDataFromSubstation"};
    // Looking a type up by its text name works only once it has been registered under that name;
    // the declaration macro in the header alone does not do that. Queued signals depend on this
    // lookup.
    for (const char* n : names)
        QVERIFY2(QMetaType::type(n) != QMetaType::UnknownType, n);
    // The name and the C++ type must lead to the same id, otherwise a signal argument registered
    // by name would not match the value stored in a QVariant.
    QCOMPARE(QMetaType::type(names[0]), qMetaTypeId<MessengerRespData>());

    // A copy shares the configuration record.
    MessengerRespData r;
    r.config.reset(new ConfigPluginServer("P", "R", true));
    const QVariant v = QVariant::fromValue(r);
    // Comparing the raw addresses proves that the copy inside the QVariant points to the same
    // configuration object, so a change made through one copy is seen through the other.
    QCOMPARE(v.value<MessengerRespData>().config.data(), r.config.data());
}

// Checks the exact trace records, including how they nest when one parser calls another and that a
// failing call still writes its "Leave".
void FrameworkMessageParserTest::enterLeaveRecords()
{
    QString msg;
    QVERIFY(FrameworkMessageParser::ComposeDoRequest("P", "R", QVariant(), false, msg));
    QCOMPARE(m_log->texts("FrameworkCommon", LT_LEVEL_TRACE),
             (QStringList{"ComposeDoRequest, Enter", "ComposeDoRequest, Leave"}));

    // The unsubscription reply parser runs the subscription reply parser inside its own pair.
    m_log->clear();
    QString sid;
    // An empty object is valid JSON but has no "SID", so the inner parser fails. Its error carries
    // the inner parser's name, while the trace shows both pairs, the inner one closed first.
    QVERIFY(!FrameworkMessageParser::ParseUnsubscribeEventResponse("{}", sid));
    QCOMPARE(m_log->texts("FrameworkCommon", LT_LEVEL_TRACE),
             (QStringList{"ParseUnsubscribeEventResponse, Enter", "ParseSubscribeEventResponse, Enter",
                          "ParseSubscribeEventResponse, Leave", "ParseUnsubscribeEventResponse, Leave"}));
    QCOMPARE(errors(), QStringList{"ParseSubscribeEventResponse, response message invalid"});

    // Combining writes no pair.
    m_log->clear();
    QVERIFY(FrameworkMessageParser::CombineEventMessageAndRelayPath("a", "b", msg));
    QVERIFY(m_log->records().empty());
}

// A row with an empty "expected" is one the composer must refuse. The "errs" column then holds the
// single record it must leave.
void FrameworkMessageParserTest::composeDoRequest_data()
{
    QTest::addColumn<QString>("pluginID");
    QTest::addColumn<QString>("requestName");
    QTest::addColumn<QVariant>("payload");
    QTest::addColumn<bool>("block");
    QTest::addColumn<QString>("expected"); // JSON of the body; empty when the composer fails
    QTest::addColumn<QStringList>("errs");

    // The payload is serialised first and stored as text, so the map {"a":1} appears in the body
    // as a string with escaped quotes, not as a nested object.
    QTest::newRow("full") << "P1" << "getList" << QVariant(QVariantMap{{"a", 1}}) << true
                          << R"({"PluginID":"P1","RequestName":"getList","BlockRequest":true,"RequestInfo":"{\"a\":1}"})"
                          << QStringList();
    // A plain text is a valid payload too. It keeps its JSON quotes inside the string member,
    // which lets the parser tell the text "42" from the number 42.
    QTest::newRow("scalar payload") << "P1" << "r" << QVariant("abc") << false
                                    << R"({"PluginID":"P1","RequestName":"r","BlockRequest":false,"RequestInfo":"\"abc\""})"
                                    << QStringList();
    // Nothing to send is not an error: the member is left out and the composer succeeds.
    QTest::newRow("invalid payload") << "P1" << "r" << QVariant() << false
                                     << R"({"PluginID":"P1","RequestName":"r","BlockRequest":false})" << QStringList();
    QTest::newRow("null payload") << "P1" << "r" << QVariant::fromValue(nullptr) << false
                                  << R"({"PluginID":"P1","RequestName":"r","BlockRequest":false})" << QStringList();
    // The payload is a valid 1, so the empty id alone can cause the failure.
    QTest::newRow("empty plug-in id") << "" << "r" << QVariant(1) << false << ""
                                      << QStringList{"ComposeDoRequest, insert parameter invalid"};
    QTest::newRow("empty request name") << "P1" << "" << QVariant(1) << false << ""
                                        << QStringList{"ComposeDoRequest, insert parameter invalid"};
    // A byte array is a type the serialiser refuses. The composer records this once under its own
    // name.
    QTest::newRow("payload that does not serialise") << "P1" << "r" << QVariant(QByteArray("x")) << false << ""
                                                     << QStringList{"ComposeDoRequest, serialize failed"};
}

void FrameworkMessageParserTest::composeDoRequest()
{
    QFETCH(QString, pluginID);
    QFETCH(QString, requestName);
    QFETCH(QVariant, payload);
    QFETCH(bool, block);
    QFETCH(QString, expected);
    QFETCH(QStringList, errs);
    QString msg = "untouched";
    const bool ok = FrameworkMessageParser::ComposeDoRequest(pluginID, requestName, payload, block, msg);
    // An empty "expected" doubles as the failure flag, so no separate column is needed.
    QCOMPARE(ok, !expected.isEmpty());
    if (ok) {
        QCOMPARE(Obj(msg), Obj(expected));
        // Comparing QVariant values may convert between types, so a text "true" could pass the map
        // comparison. The type is therefore checked separately.
        QCOMPARE(Obj(msg).value("BlockRequest").userType(), int(QMetaType::Bool)); // a JSON boolean
    } else {
        // The output is written only on success, so a caller may keep its earlier text after a
        // failure.
        QCOMPARE(msg, QStringLiteral("untouched"));
    }
    QCOMPARE(errors(), errs);
}

// The expected outputs of a refused message are the starting values the test sets: "-" for the
// texts, true for the flag and "caller's" for the payload.
void FrameworkMessageParserTest::parseDoRequest_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("pluginID");
    QTest::addColumn<QString>("requestName");
    QTest::addColumn<QVariant>("payload");
    QTest::addColumn<bool>("block");
    QTest::addColumn<QStringList>("errs");

    const QVariant caller("caller's");
    // The payload text [1,"x"] is parsed a second time and comes back as a list of a number and a
    // text.
    QTest::newRow("full") << R"({"PluginID":"P","RequestName":"R","BlockRequest":true,"RequestInfo":"[1,\"x\"]"})"
                          << true << "P" << "R" << QVariant(QVariantList{1, "x"}) << true << QStringList();
    QTest::newRow("empty payload text keeps caller's")
        << R"({"PluginID":"P","RequestName":"R","BlockRequest":false,"RequestInfo":""})" << true << "P" << "R"
        << caller << false << QStringList();
    // The flag is read by QVariant conversion. A text counts as false only when it is empty, "0"
    // or "false", so "yes" gives true.
    QTest::newRow("block as text") << R"({"PluginID":"P","RequestName":"R","BlockRequest":"yes"})" << true << "P"
                                   << "R" << caller << true << QStringList();
    QTest::newRow("block as text false") << R"({"PluginID":"P","RequestName":"R","BlockRequest":"false"})" << true
                                         << "P" << "R" << caller << false << QStringList();
    QTest::newRow("block as number") << R"({"PluginID":"P","RequestName":"R","BlockRequest":1})" << true << "P"
                                     << "R" << caller << true << QStringList();
    // An object has no conversion to a boolean and reads as false. The message is still accepted,
    // because the member only has to be present.
    QTest::newRow("block as object") << R"({"PluginID":"P","RequestName":"R","BlockRequest":{}})" << true << "P"
                                     << "R" << caller << false << QStringList();
    // The id 12 becomes the text "12". A null "BlockRequest" counts as present and reads as false.
    QTest::newRow("numeric id reads as text") << R"({"PluginID":12,"RequestName":"R","BlockRequest":null})" << true
                                              << "12" << "R" << caller << false << QStringList();
    // The required members are checked before anything is written, so the id and name of this
    // message do not reach the caller.
    QTest::newRow("missing block") << R"({"PluginID":"P","RequestName":"R"})" << false << "-" << "-" << caller
                                   << true << QStringList{"ParseDoRequest, invalid message"};
    QTest::newRow("empty object") << "{}" << false << "-" << "-" << caller << true
                                  << QStringList{"ParseDoRequest, invalid message"};
    // An array is valid JSON without members, so it is reported as an invalid message and not as a
    // parse failure.
    QTest::newRow("array body") << "[1]" << false << "-" << "-" << caller << true
                                << QStringList{"ParseDoRequest, invalid message"};
    // Empty text gets the same record as a body without the required members. Other parsers here,
    // such as ParseSubscribeEvent, report it as an invalid parameter.
    QTest::newRow("empty message") << "" << false << "-" << "-" << caller << true
                                   << QStringList{"ParseDoRequest, invalid message"};
    QTest::newRow("not JSON") << "{\"PluginID\"" << false << "-" << "-" << caller << true
                              << QStringList{"ParseDoRequest, parse failed"};
    // The payload is parsed last. When it fails, the id, name and flag are already written
    // although the result is false, so a caller must check the result before using them.
    QTest::newRow("bad payload keeps what was read")
        << R"({"PluginID":"P","RequestName":"R","BlockRequest":false,"RequestInfo":"{oops"})" << false << "P" << "R"
        << caller << false << QStringList{"ParseDoRequest, parse failed"};
}

void FrameworkMessageParserTest::parseDoRequest()
{
    QFETCH(QString, message);
    QFETCH(bool, ok);
    QFETCH(QString, pluginID);
    QFETCH(QString, requestName);
    QFETCH(QVariant, payload);
    QFETCH(bool, block);
    QFETCH(QStringList, errs);
    QString id = "-", name = "-";
    QVariant info("caller's");
    // Starts as true so that a row expecting false proves the flag was written, and a refused
    // message proves it was left alone.
    bool b = true;
    QCOMPARE(FrameworkMessageParser::ParseDoRequest(message, id, name, info, b), ok);
    QCOMPARE(id, pluginID);
    QCOMPARE(name, requestName);
    QCOMPARE(info, payload);
    QCOMPARE(b, block);
    QCOMPARE(errors(), errs);
}

// Plug-in id, request name and return code are required; the description and payload may be
// absent.
void FrameworkMessageParserTest::composeDoRequestResponse_data()
{
    QTest::addColumn<QString>("pluginID");
    QTest::addColumn<QString>("requestName");
    QTest::addColumn<QString>("retCode");
    QTest::addColumn<QString>("retCodeDesc");
    QTest::addColumn<QVariant>("payload");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("errs");

    QTest::newRow("full") << "P" << "R" << "0" << "ok" << QVariant(QVariantMap{{"n", 2}})
                          << R"({"PluginID":"P","RequestName":"R","RetCode":"0","RetCodeDesc":"ok","RequestResInfo":"{\"n\":2}"})"
                          << QStringList();
    // An empty description and an invalid payload leave their members out altogether, rather than
    // sending them as empty texts.
    QTest::newRow("optional members left out") << "P" << "R" << "7" << "" << QVariant()
                                               << R"({"PluginID":"P","RequestName":"R","RetCode":"7"})" << QStringList();
    // The description is given, which shows that it does not make up for a missing return code.
    QTest::newRow("empty return code") << "P" << "R" << "" << "d" << QVariant() << ""
                                       << QStringList{"ComposeDoRequestResponse, insert parameter invalid"};
    QTest::newRow("empty name") << "P" << "" << "0" << "d" << QVariant() << ""
                                << QStringList{"ComposeDoRequestResponse, insert parameter invalid"};
    // Infinity has no form in JSON, so the serialiser refuses it and the whole reply fails.
    QTest::newRow("payload that does not serialise") << "P" << "R" << "0" << "" << QVariant(qInf()) << ""
                                                     << QStringList{"ComposeDoRequestResponse, serialize failed"};
}

void FrameworkMessageParserTest::composeDoRequestResponse()
{
    QFETCH(QString, pluginID);
    QFETCH(QString, requestName);
    QFETCH(QString, retCode);
    QFETCH(QString, retCodeDesc);
    QFETCH(QVariant, payload);
    QFETCH(QString, expected);
    QFETCH(QStringList, errs);
    QString msg = "untouched";
    const bool ok =
        FrameworkMessageParser::ComposeDoRequestResponse(pluginID, requestName, retCode, retCodeDesc, payload, msg);
    // As with the request composer, an empty "expected" means the call must fail and leave the
    // output alone.
    QCOMPARE(ok, !expected.isEmpty());
    if (ok)
        QCOMPARE(Obj(msg), Obj(expected));
    else
        QCOMPARE(msg, QStringLiteral("untouched"));
    QCOMPARE(errors(), errs);
}

// The "ok" and "written" columns are separate because a reply can fail after its fields were
// stored. Without "written", the old values must all still be there.
void FrameworkMessageParserTest::parseDoRequestRequestResponse_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("written"); // fields 5 to 8 and the configuration were replaced
    QTest::addColumn<QString>("configPluginID");
    QTest::addColumn<QString>("requestName");
    QTest::addColumn<QString>("retCode");
    QTest::addColumn<QString>("retCodeDesc");
    QTest::addColumn<QVariant>("resInfo");
    QTest::addColumn<QStringList>("errs");

    // The return code is the only required member. The others read as empty, and a new
    // configuration with an empty plug-in id still replaces the old one.
    QTest::newRow("only RetCode") << R"({"RetCode":"0"})" << true << true << "" << "" << "0" << "" << QVariant()
                                  << QStringList();
    // A number is accepted and kept as text, so 0 becomes "0".
    QTest::newRow("numeric RetCode") << R"({"RetCode":0,"RequestName":"R"})" << true << true << "" << "R" << "0" << ""
                                     << QVariant() << QStringList();
    QTest::newRow("full") << R"({"PluginID":"SP","RequestName":"R","RetCode":"12","RetCodeDesc":"busy","RequestResInfo":"{\"rows\":[1]}"})"
                          << true << true << "SP" << "R" << "12" << "busy"
                          << QVariant(QVariantMap{{"rows", QVariantList{1}}}) << QStringList();
    QTest::newRow("scalar payload") << R"({"RetCode":"0","RequestResInfo":"42"})" << true << true << "" << ""
                                    << "0" << "" << QVariant(42) << QStringList();
    // An empty payload text resets the payload to an invalid value. ParseDoRequest differs here:
    // it keeps what the caller had.
    QTest::newRow("empty payload resets") << R"({"RetCode":"0","RequestResInfo":""})" << true << true << "" << ""
                                          << "0" << "" << QVariant() << QStringList();
    // Here the result is false although "written" is true: id, name, code and description are
    // stored before the payload text {bad fails to parse. The old payload is dropped, not kept.
    QTest::newRow("bad payload keeps the rest")
        << R"({"PluginID":"SP","RequestName":"R","RetCode":"3","RetCodeDesc":"d","RequestResInfo":"{bad"})" << false
        << true << "SP" << "R" << "3" << "d" << QVariant()
        << QStringList{"ParseDoRequestRequestResponse, response message invalid"};
    // The other members are present but are not stored, since the check for "RetCode" comes before
    // any writing.
    QTest::newRow("no RetCode") << R"({"PluginID":"SP","RequestName":"R","RetCodeDesc":"d"})" << false << false << ""
                                << "" << "" << "" << QVariant()
                                << QStringList{"ParseDoRequestRequestResponse, response message invalid"};
    // The word appears as an array element, which must not be mistaken for a member.
    QTest::newRow("array") << R"(["RetCode"])" << false << false << "" << "" << "" << "" << QVariant()
                           << QStringList{"ParseDoRequestRequestResponse, response message invalid"};
    QTest::newRow("not JSON") << R"({"RetCode":)" << false << false << "" << "" << "" << "" << QVariant()
                              << QStringList{"ParseDoRequestRequestResponse, Quodrel::parse failed"};
    QTest::newRow("empty") << "" << false << false << "" << "" << "" << "" << QVariant()
                           << QStringList{"ParseDoRequestRequestResponse, insert parameter invalid"};
}

void FrameworkMessageParserTest::parseDoRequestRequestResponse()
{
    QFETCH(QString, message);
    QFETCH(bool, ok);
    QFETCH(bool, written);
    QFETCH(QString, configPluginID);
    QFETCH(QString, requestName);
    QFETCH(QString, retCode);
    QFETCH(QString, retCodeDesc);
    QFETCH(QVariant, resInfo);
    QFETCH(QStringList, errs);

    int token = 0;
    MessengerRespData resp = SentinelResp(&token);
    // Holding this second reference keeps the old configuration alive. Otherwise a new one could
    // be allocated at the freed address and the pointer comparison would be meaningless.
    const auto oldConfig = resp.config;
    QCOMPARE(FrameworkMessageParser::ParseDoRequestRequestResponse(message, resp), ok);
    if (written) {
        QVERIFY(resp.config && resp.config != oldConfig);
        QCOMPARE(resp.config->pluginID, configPluginID);
        // The new configuration gets no relay path. The path given with the request stays in the
        // record's own relayPath, which is checked further down.
        QCOMPARE(resp.config->relayPath, QString());
        QCOMPARE(resp.config->blockRequest, false);
        QVERIFY(ConfigPluginServer::IsPluginServerConfig(resp.config.data()));
        QCOMPARE(resp.requestName, requestName);
        QCOMPARE(resp.retCode, retCode);
        QCOMPARE(resp.retCodeDesc, retCodeDesc);
        // Validity is checked separately, because comparing values alone may convert and let an
        // invalid value match an empty one.
        QCOMPARE(resp.requestResInfo.isValid(), resInfo.isValid());
        QCOMPARE(resp.requestResInfo, resInfo);
    } else {
        QCOMPARE(resp.config, oldConfig);
        QCOMPARE(resp.requestName, QStringLiteral("oldName"));
        QCOMPARE(resp.retCode, QStringLiteral("oldCode"));
        QCOMPARE(resp.retCodeDesc, QStringLiteral("oldDesc"));
        QCOMPARE(resp.requestResInfo, QVariant("oldInfo"));
    }
    // Never touched by the parser.
    QCOMPARE(resp.blockRequest, true);
    QCOMPARE(resp.callByExVersion, true);
    QCOMPARE(resp.finish, true);
    QCOMPARE(resp.senderPluginID, QStringLiteral("SENDER"));
    QCOMPARE(resp.relayPath, QStringLiteral("oldRelay"));
    QCOMPARE(resp.context, static_cast<void*>(&token));
    QCOMPARE(errors(), errs);
    // Any non-empty body must appear in the trace, even one that is not JSON. The capture formats
    // into 8192 bytes, so a row with a longer body would be cut and not found.
    if (!message.isEmpty())
        QVERIFY(m_log->texts("FrameworkCommon", LT_LEVEL_TRACE)
                    .contains("ParseDoRequestRequestResponse, respData = [" + message + "]"));
}

// Both "RequestName" and "RetCode" are required here, while ParseDoRequestRequestResponse asks for
// the return code alone.
void FrameworkMessageParserTest::parseRelayRequestResponse_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("retCode");
    QTest::addColumn<QString>("retCodeDesc");
    QTest::addColumn<QVariant>("resInfo");
    QTest::addColumn<QStringList>("errs");

    QTest::newRow("full") << R"({"RequestName":"R","RetCode":"0","RetCodeDesc":"d","RequestResInfo":"[true]"})"
                          << true << "0" << "d" << QVariant(QVariantList{true}) << QStringList();
    // The output begins as "-" and must end invalid, so an absent payload clears the caller's
    // value. The number 5 is read as the text "5".
    QTest::newRow("no payload resets") << R"({"RequestName":"R","RetCode":5})" << true << "5" << ""
                                       << QVariant() << QStringList();
    // The return code is there but is not handed out, because the missing name refuses the message
    // first.
    QTest::newRow("no RequestName") << R"({"RetCode":"0"})" << false << "-" << "-" << QVariant("-")
                                    << QStringList{"ParseRelayRequestResponse, invalid message"};
    // The code and the empty description are written before the payload x fails to parse. The
    // caller's payload stays, whereas ParseDoRequestRequestResponse clears it in the same case.
    QTest::newRow("bad payload") << R"({"RequestName":"R","RetCode":"1","RequestResInfo":"x"})" << false << "1"
                                 << "" << QVariant("-") << QStringList{"ParseRelayRequestResponse, parse failed"};
    QTest::newRow("not JSON") << "nope" << false << "-" << "-" << QVariant("-")
                              << QStringList{"ParseRelayRequestResponse, Quodrel::parse failed"};
    QTest::newRow("empty") << "" << false << "-" << "-" << QVariant("-")
                           << QStringList{"ParseRelayRequestResponse, insert parameter invalid"};
}

void FrameworkMessageParserTest::parseRelayRequestResponse()
{
    QFETCH(QString, message);
    QFETCH(bool, ok);
    QFETCH(QString, retCode);
    QFETCH(QString, retCodeDesc);
    QFETCH(QVariant, resInfo);
    QFETCH(QStringList, errs);
    QString code = "-", desc = "-";
    // A valid starting value, so a reset to an invalid QVariant can be told from an output left
    // alone.
    QVariant info("-");
    QCOMPARE(FrameworkMessageParser::ParseRelayRequestResponse(message, code, desc, info), ok);
    QCOMPARE(code, retCode);
    QCOMPARE(desc, retCodeDesc);
    QCOMPARE(info.isValid(), resInfo.isValid());
    QCOMPARE(info, resInfo);
    QCOMPARE(errors(), errs);
}

void FrameworkMessageParserTest::composeBroadcastMessage()
{
    QString msg;
    // The broadcast info is already a text and goes in as it is. Serialising it again would add a
    // second layer of quotes.
    QVERIFY(FrameworkMessageParser::ComposeBroadcastMessage("P", "refresh", R"({"a":1})", msg));
    QCOMPARE(Obj(msg), Obj(R"({"PluginID":"P","BroadcastCmdName":"refresh","BroadcastInfo":"{\"a\":1}"})"));
    // An empty info is left out and is no error, unlike an empty id or command name.
    QVERIFY(FrameworkMessageParser::ComposeBroadcastMessage("P", "refresh", "", msg));
    QCOMPARE(Obj(msg), Obj(R"({"PluginID":"P","BroadcastCmdName":"refresh"})"));
    QVERIFY(errors().isEmpty());
    msg = "untouched";
    QVERIFY(!FrameworkMessageParser::ComposeBroadcastMessage("P", "", "x", msg));
    QVERIFY(!FrameworkMessageParser::ComposeBroadcastMessage("", "c", "x", msg));
    QCOMPARE(msg, QStringLiteral("untouched"));
    QCOMPARE(errors(), (QStringList{"ComposeBroadcastMessage, insert parameter invalid",
                                    "ComposeBroadcastMessage, insert parameter invalid"}));
}

// The body is an array of ids, not an object. Each row starts from a list holding "old", so
// replaced and untouched lists can be told apart.
void FrameworkMessageParserTest::parseReloadPluginMessage_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("errs");
    const QStringList old{"old"};
    // An empty array succeeds and clears the caller's list instead of leaving "old" in it.
    QTest::newRow("empty array") << "[]" << true << QStringList() << QStringList();
    QTest::newRow("ids") << R"(["A1","B2"])" << true << QStringList{"A1", "B2"} << QStringList();
    // Valid JSON of the wrong shape is not refused: it converts to an empty list. A caller cannot
    // tell it from a real empty array.
    QTest::newRow("object gives empty list") << R"({"a":"b"})" << true << QStringList() << QStringList();
    // Empty text fails with the list kept, in contrast to the empty array above.
    QTest::newRow("empty text") << "" << false << old
                                << QStringList{"ParseReloadPluginMessage, insert parameter invalid"};
    QTest::newRow("not JSON") << "[" << false << old << QStringList{"ParseReloadPluginMessage, Quodrel::parse failed"};
}

void FrameworkMessageParserTest::parseReloadPluginMessage()
{
    QFETCH(QString, message);
    QFETCH(bool, ok);
    QFETCH(QStringList, ids);
    QFETCH(QStringList, errs);
    QStringList list{"old"};
    QCOMPARE(FrameworkMessageParser::ParseReloadPluginMessage(message, list), ok);
    QCOMPARE(list, ids);
    QCOMPARE(errors(), errs);
}

void FrameworkMessageParserTest::setDataFromVariantToString()
{
    QMap<QString, QVariant> map{{"k", "v"}};
    QVERIFY(SetDataFromVariantToString(map, "x", QVariant()));
    // A null pointer value is valid as a QVariant but null, so it takes the same path as no value:
    // success and no new key.
    QVERIFY(SetDataFromVariantToString(map, "x", QVariant::fromValue(nullptr)));
    QCOMPARE(map, (QMap<QString, QVariant>{{"k", "v"}}));
    QVERIFY(SetDataFromVariantToString(map, "x", QVariantList{1, "a"}));
    QCOMPARE(map.value("x"), QVariant(R"([1,"a"])"));
    // The key "y" was not in the map before, so its absence afterwards shows that a failed value
    // leaves no empty entry behind.
    QVERIFY(!SetDataFromVariantToString(map, "y", QByteArray("raw")));
    QVERIFY(!map.contains("y"));
    // Called directly, the function records under its own name. The composer tests expect one
    // record under the composer's name instead.
    QCOMPARE(errors(), QStringList{"SetDataFromVariantToString, serialize failed"});
    // This helper writes no "Enter" and "Leave" pair, unlike the composers.
    QVERIFY(m_log->texts("FrameworkCommon", LT_LEVEL_TRACE).isEmpty());
}

// Follows a subscription from composer to parser, then runs through the ways each can fail.
void FrameworkMessageParserTest::subscribeEvent()
{
    // Compose: SID left out when empty, event type required.
    QString msg;
    QVERIFY(FrameworkMessageParser::ComposeSubscribeEvent("P", "", "Motion", QVariant(), msg));
    QCOMPARE(Obj(msg), Obj(R"({"PluginID":"P","EventType":"Motion"})"));
    // This body is parsed again further down. The failing calls in between write to another
    // variable so that it stays intact.
    QVERIFY(FrameworkMessageParser::ComposeSubscribeEvent("P", "S-1", "Motion", QVariantMap{{"cam", 3}}, msg));
    QCOMPARE(Obj(msg), Obj(R"({"PluginID":"P","EventType":"Motion","SID":"S-1","RequestInfo":"{\"cam\":3}"})"));
    QString untouched = "untouched";
    QVERIFY(!FrameworkMessageParser::ComposeSubscribeEvent("P", "S", "", QVariant(), untouched));
    // The texts are valid here, so the byte array payload alone causes the failure, after the
    // parameter check has passed.
    QVERIFY(!FrameworkMessageParser::ComposeSubscribeEvent("P", "S", "E", QByteArray("b"), untouched));
    QCOMPARE(untouched, QStringLiteral("untouched"));
    QCOMPARE(errors(), (QStringList{"ComposeSubscribeEvent, insert parameter invalid",
                                    "ComposeSubscribeEvent, serialize failed"}));

    // Parse back; then the failures in order of the checks.
    m_log->clear();
    QString id, sid, type;
    QVariant info("caller's");
    QVERIFY(FrameworkMessageParser::ParseSubscribeEvent(msg, id, sid, type, info));
    QCOMPARE(id, QStringLiteral("P"));
    QCOMPARE(sid, QStringLiteral("S-1"));
    QCOMPARE(type, QStringLiteral("Motion"));
    QCOMPARE(info, QVariant(QVariantMap{{"cam", 3}}));
    info = "caller's";
    // An absent "SID" overwrites the earlier "S-1" with empty text, while an absent payload leaves
    // the caller's value. Reset the payload variable before reusing it.
    QVERIFY(FrameworkMessageParser::ParseSubscribeEvent(R"({"PluginID":"P","EventType":"E"})", id, sid, type, info));
    QCOMPARE(sid, QString());
    QCOMPARE(info, QVariant("caller's"));
    // The four calls fail at successive stages: empty text, broken JSON, a missing "EventType" and
    // a payload that does not parse. Each stage has its own record, so the list below also fixes
    // their order.
    QVERIFY(!FrameworkMessageParser::ParseSubscribeEvent("", id, sid, type, info));
    QVERIFY(!FrameworkMessageParser::ParseSubscribeEvent("{", id, sid, type, info));
    QVERIFY(!FrameworkMessageParser::ParseSubscribeEvent(R"({"PluginID":"P"})", id, sid, type, info));
    QVERIFY(!FrameworkMessageParser::ParseSubscribeEvent(R"({"PluginID":"P","EventType":"E","RequestInfo":"?"})", id,
                                                         sid, type, info));
    QCOMPARE(errors(), (QStringList{"ParseSubscribeEvent, insert parameter invalid",
                                    "ParseSubscribeEvent, Quodrel::parse failed", "ParseSubscribeEvent, invalid message",
                                    "ParseSubscribeEvent, parse failed"}));
}

// The subscription id is the only member these parsers need or return.
void FrameworkMessageParserTest::subscribeEventResponse_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("sid");
    QTest::addColumn<QStringList>("errs");
    // The parser does not look at the return code. Success means only that an id was found, not
    // that the server accepted the subscription.
    QTest::newRow("failing RetCode is still a success") << R"({"SID":"x","RetCode":"1"})" << true << "x"
                                                        << QStringList();
    QTest::newRow("only SID") << R"({"SID":"abc"})" << true << "abc" << QStringList();
    QTest::newRow("no SID") << R"({"PluginID":"P","RetCode":"0"})" << false << "-"
                            << QStringList{"ParseSubscribeEventResponse, response message invalid"};
    // Broken JSON and a missing "SID" share one text here, whereas ParseSubscribeEvent tells them
    // apart.
    QTest::newRow("not JSON") << "{SID}" << false << "-"
                              << QStringList{"ParseSubscribeEventResponse, response message invalid"};
    QTest::newRow("empty") << "" << false << "-"
                           << QStringList{"ParseSubscribeEventResponse, insert parameter invalid"};
}

void FrameworkMessageParserTest::subscribeEventResponse()
{
    QFETCH(QString, message);
    QFETCH(bool, ok);
    QFETCH(QString, sid);
    QFETCH(QStringList, errs);
    // Both reply parsers behave alike, and record under the subscription parser's name.
    for (int unsubscribe = 0; unsubscribe < 2; ++unsubscribe) {
        // Both passes share one capture. Without clearing it, the second pass would see the
        // records of the first and the exact comparison would fail.
        m_log->clear();
        QString out = "-";
        const bool result = unsubscribe ? FrameworkMessageParser::ParseUnsubscribeEventResponse(message, out)
                                        : FrameworkMessageParser::ParseSubscribeEventResponse(message, out);
        QCOMPARE(result, ok);
        QCOMPARE(out, sid);
        QCOMPARE(errors(), errs);
    }

    // The composed replies parse back.
    QString msg;
    // From here on nothing depends on the row, so these checks repeat for each one.
    QVERIFY(FrameworkMessageParser::ComposeSubscribeEventResponse("P", "S9", "0", "", QVariant(), msg));
    QCOMPARE(Obj(msg), Obj(R"({"PluginID":"P","SID":"S9","RetCode":"0"})"));
    // An unsubscription reply carries no plug-in id; the subscription id alone names it. The
    // payload 7 is sent as the text "7".
    QVERIFY(FrameworkMessageParser::ComposeUnsubscribeEventResponse("S9", "2", "gone", QVariant(7), msg));
    QCOMPARE(Obj(msg), Obj(R"({"SID":"S9","RetCode":"2","RetCodeDesc":"gone","RequestResInfo":"7"})"));
    // Drops the error the row itself may have left, so that the list below holds only the three
    // composer failures.
    m_log->clear();
    QVERIFY(!FrameworkMessageParser::ComposeSubscribeEventResponse("P", "", "0", "", QVariant(), msg));
    QVERIFY(!FrameworkMessageParser::ComposeUnsubscribeEventResponse("S", "", "", QVariant(), msg));
    QVERIFY(!FrameworkMessageParser::ComposeUnsubscribeEventResponse("S", "0", "", QByteArray("b"), msg));
    QCOMPARE(errors(), (QStringList{"ComposeSubscribeEventResponse, insert parameter invalid",
                                    "ComposeUnsubscribeEventResponse, insert parameter invalid",
                                    "ComposeUnsubscribeEventResponse, serialize failed"}));
}

// Only "SID" is required for an unsubscription. The payload is optional and keeps the caller's
// value when absent.
void FrameworkMessageParserTest::unsubscribeEvent()
{
    QString msg;
    QVERIFY(FrameworkMessageParser::ComposeUnsubscribeEvent("S-2", QVariant(), msg));
    QCOMPARE(Obj(msg), Obj(R"({"SID":"S-2"})"));
    QString sid;
    QVariant info("caller's");
    QVERIFY(FrameworkMessageParser::ParseUnsubscribeEvent(msg, sid, info));
    QCOMPARE(sid, QStringLiteral("S-2"));
    QCOMPARE(info, QVariant("caller's"));
    // The text why is stored with JSON quotes and comes back without them, so one serialisation is
    // matched by one parse.
    QVERIFY(FrameworkMessageParser::ComposeUnsubscribeEvent("S-2", QVariant("why"), msg));
    QVERIFY(FrameworkMessageParser::ParseUnsubscribeEvent(msg, sid, info));
    QCOMPARE(info, QVariant("why"));

    QVERIFY(!FrameworkMessageParser::ComposeUnsubscribeEvent("", QVariant(), msg));
    QVERIFY(!FrameworkMessageParser::ParseUnsubscribeEvent("", sid, info));
    QVERIFY(!FrameworkMessageParser::ParseUnsubscribeEvent("x", sid, info));
    QVERIFY(!FrameworkMessageParser::ParseUnsubscribeEvent(R"({"RequestInfo":"1"})", sid, info));
    // The id is written before the payload { fails to parse, so the caller holds "s" although the
    // call returned false.
    QVERIFY(!FrameworkMessageParser::ParseUnsubscribeEvent(R"({"SID":"s","RequestInfo":"{"})", sid, info));
    QCOMPARE(sid, QStringLiteral("s"));
    QCOMPARE(errors(), (QStringList{"ComposeUnsubscribeEvent, insert parameter invalid",
                                    "ParseUnsubscribeEvent, insert parameter invalid",
                                    "ParseUnsubscribeEvent, Quodrel::parse failed", "ParseUnsubscribeEvent, invalid message",
                                    "ParseUnsubscribeEvent, parse failed"}));
}

// Checks the nested layout of an event body, then payloads that cannot be sent, extreme times and
// refused input.
void FrameworkMessageParserTest::eventNotifyCompose()
{
    PluginObjBase_EventSignalInfo info;
    info.pluginID = "P";
    info.sid = "S";
    info.eventType = "Motion";
    // The last three digits are not zero, so a time cut to whole seconds anywhere on the way would
    // show.
    info.eventTimestamp_ms = 1700000000123LL;
    info.eventData = QVariantMap{{"cam", 4}};
    QString msg;
    QVERIFY(FrameworkMessageParser::ComposeEventNotify(&info, msg));
    const QVariantMap body = Obj(msg);
    QCOMPARE(body.value("PluginID"), QVariant("P"));
    QCOMPARE(body.value("SID"), QVariant("S"));
    // The relay path is written even when there is none, as an empty text. Other optional members
    // are left out instead.
    QVERIFY(body.contains("RelayPath"));
    QCOMPARE(body.value("RelayPath"), QVariant(""));
    QCOMPARE(body.value("Event").userType(), int(QMetaType::QVariantMap)); // an object, not a text
    const QVariantMap event = body.value("Event").toMap();
    QCOMPARE(event.value("EventType"), QVariant("Motion"));
    QCOMPARE(event.value("EventTimestamp_ms").toLongLong(), 1700000000123LL);
    QVERIFY(event.contains("EventUTCOffset_s") && event.contains("EventDSTOffset_s"));
    // Inside the "Event" object the payload is again a JSON text, so a reader has to parse twice
    // to reach "cam".
    QCOMPARE(event.value("EventExtraInfo"), QVariant(R"({"cam":4})"));

    // Parsed back by the host side.
    EventNotifyData data;
    QVERIFY(FrameworkMessageParser::ParseEventNotify(msg, data));
    QCOMPARE(data.sid, QStringLiteral("S"));
    // The data record starts without a configuration; this access relies on the parser having
    // created one.
    QCOMPARE(data.config->pluginID, QStringLiteral("P"));
    QCOMPARE(data.eventTimestamp_ms, 1700000000123LL);
    QCOMPARE(data.eventExtraInfo, info.eventData);

    // A payload that does not serialise is recorded and left out; the event still goes.
    info.eventData = QVariant(qQNaN());
    // NaN cannot be written as JSON. Here the composer still succeeds without the payload, while
    // the request and reply composers fail in the same case.
    QVERIFY(FrameworkMessageParser::ComposeEventNotify(&info, msg));
    QVERIFY(!Obj(msg).value("Event").toMap().contains("EventExtraInfo"));
    QCOMPARE(errors(), QStringList{"ComposeEventNotify, Quodrel::serialize failed"});

    // Extreme instants do not upset the zone lookup.
    info.eventData = QVariant();
    for (qint64 t : {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), qint64(-1)}) {
        // The largest value, 9223372036854775807, is far beyond what a double holds exactly, so it
        // survives only if written and read as an integer. The value -1 is one millisecond before
        // 1970 and must not be taken for a missing time.
        info.eventTimestamp_ms = t;
        QVERIFY(FrameworkMessageParser::ComposeEventNotify(&info, msg));
        QVERIFY(FrameworkMessageParser::ParseEventNotify(msg, data));
        QCOMPARE(data.eventTimestamp_ms, t);
    }

    // Removes the record left by the NaN payload before the refusals are counted.
    m_log->clear();
    QString untouched = "untouched";
    // A null record is refused with the same text as an empty required field, and without being
    // read.
    QVERIFY(!FrameworkMessageParser::ComposeEventNotify(nullptr, untouched));
    info.sid.clear();
    QVERIFY(!FrameworkMessageParser::ComposeEventNotify(&info, untouched));
    QCOMPARE(untouched, QStringLiteral("untouched"));
    QCOMPARE(errors(), (QStringList{"ComposeEventNotify, insert parameter invalid",
                                    "ComposeEventNotify, insert parameter invalid"}));
}

// The "extra" column is separate from "written" because an event can be accepted while its old
// payload stays in place.
void FrameworkMessageParserTest::parseEventNotify_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("pluginID");
    QTest::addColumn<QString>("relayPath");
    QTest::addColumn<qlonglong>("time");
    QTest::addColumn<int>("utc");
    QTest::addColumn<int>("dst");
    QTest::addColumn<QVariant>("extra");
    QTest::addColumn<QStringList>("errs");

    const QVariant old("old extra");
    // The timestamp is 2^53 + 1, the first whole number a double cannot hold. Read through a
    // double it would come back as 9007199254740992.
    QTest::newRow("full") << R"({"PluginID":"P","SID":"S","RelayPath":"a/b","Event":{"EventType":"E","EventTimestamp_ms":9007199254740993,"EventUTCOffset_s":3600,"EventDSTOffset_s":0,"EventExtraInfo":"{\"k\":[1]}"}})"
                          << true << true << "P" << "a/b" << 9007199254740993LL << 3600 << 0
                          << QVariant(QVariantMap{{"k", QVariantList{1}}}) << QStringList();
    // Absent numbers overwrite the old values with 0 and an absent relay path reads as empty, but
    // an absent payload leaves "old extra".
    QTest::newRow("only EventType") << R"({"PluginID":"P","SID":"S","Event":{"EventType":"E"}})" << true << true
                                    << "P" << "" << 0LL << 0 << 0 << old << QStringList();
    // A payload that does not parse does not cost the event: the call succeeds, the old payload
    // stays and one error is recorded. The offset -18000 s, five hours behind UTC, shows that
    // negative values are kept.
    QTest::newRow("bad extra info still delivered")
        << R"({"PluginID":"P","SID":"S","RelayPath":"r","Event":{"EventType":"E","EventTimestamp_ms":5,"EventUTCOffset_s":-18000,"EventDSTOffset_s":3600,"EventExtraInfo":"{no"}})"
        << true << true << "P" << "r" << 5LL << -18000 << 3600 << old
        << QStringList{"Parse event data from JSON to QVariant failed!"};
    QTest::newRow("scalar extra info") << R"({"PluginID":"P","SID":"S","Event":{"EventType":"E","EventExtraInfo":"true"}})"
                                       << true << true << "P" << "" << 0LL << 0 << 0 << QVariant(true) << QStringList();
    // The event has to be a nested object. The same content given as a JSON text is refused,
    // although payloads do travel that way.
    QTest::newRow("Event as text") << R"({"PluginID":"P","SID":"S","Event":"{\"EventType\":\"E\"}"})" << false
                                   << false << "" << "" << 0LL << 0 << 0 << old
                                   << QStringList{"ParseEventNotify, invalid message"};
    QTest::newRow("Event without type") << R"({"PluginID":"P","SID":"S","Event":{"EventTimestamp_ms":1}})" << false
                                        << false << "" << "" << 0LL << 0 << 0 << old
                                        << QStringList{"ParseEventNotify, invalid message"};
    // Problems in the outer body give "response message invalid" and problems inside "Event" give
    // "invalid message", so the record shows which level failed.
    QTest::newRow("no SID") << R"({"PluginID":"P","Event":{"EventType":"E"}})" << false << false << "" << "" << 0LL
                            << 0 << 0 << old << QStringList{"ParseEventNotify, response message invalid"};
    QTest::newRow("not JSON") << "{{" << false << false << "" << "" << 0LL << 0 << 0 << old
                              << QStringList{"ParseEventNotify, response message invalid"};
    QTest::newRow("empty") << "" << false << false << "" << "" << 0LL << 0 << 0 << old
                           << QStringList{"ParseEventNotify, insert parameter invalid"};
}

void FrameworkMessageParserTest::parseEventNotify()
{
    QFETCH(QString, message);
    QFETCH(bool, ok);
    QFETCH(bool, written);
    QFETCH(QString, pluginID);
    QFETCH(QString, relayPath);
    QFETCH(qlonglong, time);
    QFETCH(int, utc);
    QFETCH(int, dst);
    QFETCH(QVariant, extra);
    QFETCH(QStringList, errs);

    EventNotifyData data;
    data.config.reset(new ConfigPluginServer("oldP", "oldR", true));
    // Keeps the old configuration alive, so that a new one cannot reuse its address and pass for
    // the old.
    const auto oldConfig = data.config;
    data.sid = "oldSid";
    data.eventType = "oldType";
    data.eventTimestamp_ms = 77;
    data.eventUTCOffset_s = 78;
    data.eventDSTOffset_s = 79;
    data.eventExtraInfo = QVariant("old extra");
    QCOMPARE(FrameworkMessageParser::ParseEventNotify(message, data), ok);
    if (written) {
        QVERIFY(data.config != oldConfig);
        QCOMPARE(data.config->pluginID, pluginID);
        QCOMPARE(data.config->relayPath, relayPath);
        QCOMPARE(data.config->blockRequest, false);
        QCOMPARE(data.sid, QStringLiteral("S"));
        QCOMPARE(data.eventType, QStringLiteral("E"));
        QCOMPARE(data.eventTimestamp_ms, time);
        QCOMPARE(data.eventUTCOffset_s, utc);
        QCOMPARE(data.eventDSTOffset_s, dst);
    } else {
        QCOMPARE(data.config, oldConfig);
        QCOMPARE(data.sid, QStringLiteral("oldSid"));
        QCOMPARE(data.eventType, QStringLiteral("oldType"));
        QCOMPARE(data.eventTimestamp_ms, 77LL);
        QCOMPARE(data.eventUTCOffset_s, 78);
        QCOMPARE(data.eventDSTOffset_s, 79);
    }
    // Checked outside the branches, since the old payload may remain after a success as well as
    // after a failure.
    QCOMPARE(data.eventExtraInfo, extra);
    QCOMPARE(errors(), errs);
}

// A relayed event has no subscription id, so the plug-in id and the event type are what it must
// carry.
void FrameworkMessageParserTest::eventNotifyFromSubstation()
{
    EventNotifyDataFromSubstation in;
    in.pluginID = "P";
    in.relayPath = "";
    in.eventType = "Alarm";
    in.eventTimestamp_ms = 1234;
    in.eventUTCOffset_s = 99999; // not sent: offsets come from this system's zone
    in.eventDSTOffset_s = 99999;
    // The string list comes back as a list of QVariant, because JSON does not record the original
    // container type. The comparison below expects that form.
    in.eventExtraInfo = QStringList{"a", "b"};
    QString msg;
    QVERIFY(FrameworkMessageParser::ComposeEventNotifyFromSubstation(in, msg));
    const QVariantMap body = Obj(msg);
    QVERIFY(body.contains("RelayPath"));
    QVERIFY(!body.contains("SID"));
    // 99999 s is more than 27 hours, which no time zone reaches, so any offset worked out from the
    // zone differs from it.
    QVERIFY(body.value("Event").toMap().value("EventUTCOffset_s").toInt() != 99999);

    EventNotifyDataFromSubstation out;
    QVERIFY(FrameworkMessageParser::ParseEventNotifyFromSubstation(msg, out));
    QCOMPARE(out.pluginID, QStringLiteral("P"));
    QCOMPARE(out.relayPath, QString(""));
    QCOMPARE(out.eventType, QStringLiteral("Alarm"));
    QCOMPARE(out.eventTimestamp_ms, 1234LL);
    QCOMPARE(out.eventExtraInfo, QVariant(QVariantList{"a", "b"}));

    // Without "RelayPath" the relay path reads empty; without "PluginID" the event is refused.
    out.relayPath = "old";
    // Reusing the filled record shows which fields an event without them resets: the relay path
    // becomes empty, the payload stays.
    QVERIFY(FrameworkMessageParser::ParseEventNotifyFromSubstation(R"({"PluginID":"Q","Event":{"EventType":"T"}})", out));
    QCOMPARE(out.relayPath, QString());
    QCOMPARE(out.pluginID, QStringLiteral("Q"));
    QCOMPARE(out.eventExtraInfo, QVariant(QVariantList{"a", "b"})); // untouched without a payload
    // The payload ] is not JSON, yet the event is accepted, as for an event of a subscription.
    QVERIFY(FrameworkMessageParser::ParseEventNotifyFromSubstation(
        R"({"PluginID":"Q","Event":{"EventType":"T","EventExtraInfo":"]"}})", out));
    QVERIFY(errors() == QStringList{"Parse event data from JSON to QVariant failed!"});

    m_log->clear();
    // Set just before the refused messages, so that a single check after them covers all four.
    out.eventType = "kept";
    QVERIFY(!FrameworkMessageParser::ParseEventNotifyFromSubstation(R"({"Event":{"EventType":"T"}})", out));
    // An array in place of the "Event" object is refused like an event without a type.
    QVERIFY(!FrameworkMessageParser::ParseEventNotifyFromSubstation(R"({"PluginID":"Q","Event":[1]})", out));
    QVERIFY(!FrameworkMessageParser::ParseEventNotifyFromSubstation("", out));
    QVERIFY(!FrameworkMessageParser::ParseEventNotifyFromSubstation("x", out));
    QCOMPARE(out.eventType, QStringLiteral("kept"));
    // The event type is required when composing too. The relay path of this record is empty as
    // well, but that was accepted above.
    in.eventType.clear();
    QVERIFY(!FrameworkMessageParser::ComposeEventNotifyFromSubstation(in, msg));
    QCOMPARE(errors(), (QStringList{"ParseEventNotifyFromSubstation, response message invalid",
                                    "ParseEventNotifyFromSubstation, invalid message",
                                    "ParseEventNotifyFromSubstation, insert parameter invalid",
                                    "ParseEventNotifyFromSubstation, response message invalid",
                                    "ComposeEventNotifyFromSubstation, insert parameter invalid"}));
}

// Neither text is required, so empty and null ones are valid rows and no row expects a failure.
void FrameworkMessageParserTest::combineAndSplit_data()
{
    QTest::addColumn<QString>("eventMsg");
    QTest::addColumn<QString>("relayPath");
    // The event message is itself JSON but travels as a text, so it comes back character for
    // character instead of being merged into the outer object.
    QTest::newRow("both") << R"({"PluginID":"P","Event":{"EventType":"E"}})" << "st1/st2";
    QTest::newRow("empty relay") << "msg" << "";
    QTest::newRow("both empty") << "" << "";
    QTest::newRow("null texts") << QString() << QString();
    // A line break, quotes, the control character 1 and a backslash all have to be escaped in
    // JSON. One escape too few or too many changes the text that comes back.
    QTest::newRow("control characters") << "a\n\"b\"\x01" << "\\";
}

void FrameworkMessageParserTest::combineAndSplit()
{
    QFETCH(QString, eventMsg);
    QFETCH(QString, relayPath);
    QString combined;
    QVERIFY(FrameworkMessageParser::CombineEventMessageAndRelayPath(eventMsg, relayPath, combined));
    const QVariantMap body = Obj(combined);
    // The map returns its keys sorted, so this also proves that both members are present for empty
    // texts and that there are no others.
    QCOMPARE(body.keys(), (QStringList{"EventMsg", "RelayPath"}));
    QString msg = "-", relay = "-";
    QVERIFY(FrameworkMessageParser::SplitEventMessageAndRelayPath(combined, msg, relay));
    QCOMPARE(msg, eventMsg.isNull() ? QString("") : eventMsg);
    QCOMPARE(relay, relayPath.isNull() ? QString("") : relayPath);

    // Nothing is required of the combined form; only text that is not JSON fails.
    QVERIFY(FrameworkMessageParser::SplitEventMessageAndRelayPath("{}", msg, relay));
    // Absent members succeed and overwrite the earlier value with empty text, so success does not
    // mean that an event message was there.
    QCOMPARE(msg, QString());
    QVERIFY(!FrameworkMessageParser::SplitEventMessageAndRelayPath("", msg, relay));
    QVERIFY(!FrameworkMessageParser::SplitEventMessageAndRelayPath("{", msg, relay));
    QCOMPARE(errors(), (QStringList{"SplitEventMessageAndRelayPath, insert parameter invalid",
                                    "SplitEventMessageAndRelayPath, response message invalid"}));
}

void FrameworkMessageParserTest::requestRoundTrip()
{
    // What the host composes, the server side parses; what the server answers, the host parses.
    const QVariant payload = QVariantMap{{"list", QVariantList{1, 2.5, "x\u00e9\U0001F600"}}, {"big", qlonglong(1) << 62}};
    // The payload mixes a fraction, an accented letter, a character outside the 16-bit range and
    // 2^62, which does not fit 32 bits, to exercise number and text handling in one pass.
    QString request;
    QVERIFY(FrameworkMessageParser::ComposeDoRequest("PLUG", "search", payload, true, request));
    QString id, name;
    QVariant info;
    bool block = false;
    QVERIFY(FrameworkMessageParser::ParseDoRequest(request, id, name, info, block));
    // By now the payload was serialised to text, embedded in the body as a string and parsed
    // twice. Equality shows that no layer changed it.
    QCOMPARE(info, payload);
    QVERIFY(block);

    QString reply;
    // The reply is built from the parsed values and not from the originals, so the second half
    // tests what a server would really hold.
    QVERIFY(FrameworkMessageParser::ComposeDoRequestResponse(id, name, "0", "fine", info, reply));
    MessengerRespData resp;
    QVERIFY(FrameworkMessageParser::ParseDoRequestRequestResponse(reply, resp));
    QCOMPARE(resp.requestResInfo, payload);
    QCOMPARE(resp.retCode, QStringLiteral("0"));
    QCOMPARE(resp.retCodeDesc, QStringLiteral("fine"));
    // The configuration of the default record is null, so this line depends on the parser having
    // created one from the reply's "PluginID".
    QCOMPARE(resp.config->pluginID, QStringLiteral("PLUG"));
    QVERIFY(errors().isEmpty());
}

// Runs the tests without an application object; nothing here needs an event loop.
QTEST_APPLESS_MAIN(FrameworkMessageParserTest)
#include "tst_frameworkmessageparser.moc"
