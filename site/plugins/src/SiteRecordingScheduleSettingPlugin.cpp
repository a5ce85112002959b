#include "SitePluginSupport.h"

// ---- recording schedules -------------------------------------------------------------------------

bool SiteRecordingScheduleSettingPlugin::apply(int type, const QVariant &content, const QVariant &pairs)
{
    if (!request(SiteProtocol::SetSchedule, {{QStringLiteral("type"), type}, {QStringLiteral("content"), text(content)},
                                             {QStringLiteral("pairs"), pairs.toList()}})) {
        later(this, [this, type] { answer(type, false); });
        return false;
    }
    m_applying.append(type);
    return true;
}

void SiteRecordingScheduleSettingPlugin::answer(int type, bool success)
{
    switch (type) {
    case 0: emit setDefaultContinuousRecordingResp(success); break;
    case 1: emit setDefaultEventRecordingResp(success); break;
    case 2: emit setCustomizeRecordingResp(success); break;
    default: emit setDefaultNotRecordingResp(success); break;
    }
}

void SiteRecordingScheduleSettingPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::CurrentSchedule) {
        emit getCurrentScheduleResp(ok, reply.value(QStringLiteral("type")), reply.value(QStringLiteral("content")));
    } else if (name == SiteProtocol::SetSchedule && !m_applying.isEmpty()) {
        const int type = m_applying.takeFirst();
        const bool success = ok && reply.value(QStringLiteral("success")).toBool();
        if (ok && !success)
            logError(QStringLiteral("RecordingScheduleSettingPlugin: schedule refused: ")
                     + reply.value(QStringLiteral("error")).toString());
        else if (success)
            siteChanged(SiteProtocol::Topology); // the cameras' recording follows their schedule
        answer(type, success);
    }
}
