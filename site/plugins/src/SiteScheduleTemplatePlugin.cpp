#include "SitePluginSupport.h"

// ---- schedule templates --------------------------------------------------------------------------

bool SiteScheduleTemplatePlugin::getAllScheduleTemplate(const QString &type)
{
    return request(SiteProtocol::ScheduleTemplates, {{QStringLiteral("type"), type}});
}

QObject *SiteScheduleTemplatePlugin::getAllScheduleTemplateModel()
{
    if (!m_model)
        m_model = makeModel(QVariantMap(), "scheduleTemplate", this);
    return m_model;
}

void SiteScheduleTemplatePlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name != SiteProtocol::ScheduleTemplates)
        return;
    getAllScheduleTemplateModel();
    QString error;
    if (ok)
        error = refillAs(m_model, "scheduleTemplate", {{QStringLiteral("items"), reply.value(QStringLiteral("templates"))}});
    if (!error.isEmpty())
        logError(QStringLiteral("ScheduleTemplatePlugin: templates not filled: %1").arg(error));
    emit getAllScheduleTemplateResponded(ok && error.isEmpty());
}
