#include "SitePluginSupport.h"

// ---- camera requests -----------------------------------------------------------------------------

bool SiteCameraRequests::wait(const QString &nodeId, Answer answer)
{
    auto it = m_waiting.find(nodeId);
    const bool first = it == m_waiting.end();
    if (first)
        it = m_waiting.insert(nodeId, {});
    it->append(std::move(answer));
    return first;
}

void SiteCameraRequests::answer(const QVariantMap &reply)
{
    const QString nodeId = reply.value(QStringLiteral("nodeID")).toString();
    QHash<QString, QList<Answer>> done;
    if (nodeId.isEmpty())
        done.swap(m_waiting);
    else
        done.insert(nodeId, m_waiting.take(nodeId));
    const QVariantMap camera = reply.value(QStringLiteral("found")).toBool() ? reply : QVariantMap();
    for (const QList<Answer> &list : qAsConst(done))
        for (const Answer &a : list)
            a(camera);
}
