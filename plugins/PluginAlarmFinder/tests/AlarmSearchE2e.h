#pragma once
// Shared by the end-to-end runs over the alarm-search plug-in: a program staged with the plug-in, the
// tree-model library and the topology stand-in, and a loopback server whose "searchAlarm" requests
// go to the test's handler (the other plug-in requests stay unanswered).
#include "FrameworkMessageParser.h"
#include "LoopbackServer.h"
#include "ProgramSandbox.h"

#include <QFile>
#include <functional>

namespace AlarmSearchE2e {

struct Paths {
    QString program, logger, treeModel, alarmPlugin, topologyPlugin;
};

// The staged program's path, empty when a file could not be copied.
inline QString stage(const QTemporaryDir& dir, const Paths& paths)
{
    const QString program = ProgramSandbox::stageProgram(dir, paths.program, paths.logger, true);
    if (program.isEmpty())
        return QString();
    const QString bin = dir.filePath("bin");
    if (!QFile::copy(paths.treeModel, bin + "/libKRVNTreeModel.so") ||
        !QFile::copy(paths.alarmPlugin, bin + "/plugin/libPluginAlarmFinder.so") ||
        !QFile::copy(paths.topologyPlugin, bin + "/plugin/libtopology_standin.so"))
        return QString();
    return program;
}

// A "searchAlarm" request: who sent it, what it asks, the command to answer.
struct Search {
    QString pluginID;
    QVariantMap payload;
    qint64 commandId = 0;
};

inline void onSearch(LoopbackServer& server, QObject* context, std::function<void(const Search&)> handle)
{
    LoopbackServer::ReplyScript quiet;
    quiet.mode = LoopbackServer::ReplyScript::NoReply;
    server.setReply("searchAlarm", quiet);
    QObject::connect(&server, &LoopbackServer::commandReceived, context, [handle](const LoopbackServer::Command& command) {
        if (command.name != QLatin1String("PluginRequest"))
            return;
        QString pluginID, requestName;
        QVariant payload;
        bool block = true;
        if (!FrameworkMessageParser::ParseDoRequest(command.body, pluginID, requestName, payload, block) ||
            requestName != QLatin1String("searchAlarm"))
            return;
        handle(Search{pluginID, payload.toMap(), command.id});
    });
}

// Answers a search with its entries in parts, the last part finishing it.
inline void answer(LoopbackServer& server, const Search& search, const QList<QVariantList>& parts)
{
    for (int i = 0; i < parts.size(); ++i) {
        QString body;
        FrameworkMessageParser::ComposeDoRequestResponse(search.pluginID, QStringLiteral("searchAlarm"), QStringLiteral("0"), QString(), parts.at(i), body);
        server.sendReply(search.commandId, true, i == parts.size() - 1, body);
    }
}

} // namespace AlarmSearchE2e
