#include "SitePluginSupport.h"

// ---- schedule templates --------------------------------------------------------------------------

bool SiteScheduleTemplatePlugin::getAllScheduleTemplate(const QString &type)
{
    if (!request(SiteProtocol::ScheduleTemplates, {{QStringLiteral("type"), type}}))
        return false;
    m_listedType = type;
    return true;
}

QObject *SiteScheduleTemplatePlugin::getAllScheduleTemplateModel()
{
    if (!m_model)
        m_model = makeModel(QVariantMap(), "scheduleTemplate", this);
    return m_model;
}

bool SiteScheduleTemplatePlugin::addScheduleTemplate(const QString &name, const QString &content, const QString &type)
{
    return change({{QStringLiteral("op"), QStringLiteral("add")}, {QStringLiteral("type"), type},
                   {QStringLiteral("name"), name}, {QStringLiteral("content"), content}});
}

bool SiteScheduleTemplatePlugin::updScheduleTemplate(const QString &oldName, const QString &newName,
                                                     const QString &content, const QString &type)
{
    return change({{QStringLiteral("op"), QStringLiteral("update")}, {QStringLiteral("type"), type},
                   {QStringLiteral("oldName"), oldName}, {QStringLiteral("newName"), newName},
                   {QStringLiteral("content"), content}});
}

bool SiteScheduleTemplatePlugin::delScheduleTemplate(const QString &name, const QString &type)
{
    return change({{QStringLiteral("op"), QStringLiteral("delete")}, {QStringLiteral("type"), type},
                   {QStringLiteral("name"), name}});
}

bool SiteScheduleTemplatePlugin::rollbackScheduleTemplate(const QString &oldName, const QString &newName,
                                                          const QString &content, const QString &type)
{
    return change({{QStringLiteral("op"), QStringLiteral("rollback")}, {QStringLiteral("type"), type},
                   {QStringLiteral("oldName"), oldName}, {QStringLiteral("newName"), newName},
                   {QStringLiteral("content"), content}});
}

// The customised schedule is kept as a recording-schedule template of its own name.
bool SiteScheduleTemplatePlugin::updateCustomizeTemplateContent(const QString &name, const QString &content)
{
    return change({{QStringLiteral("op"), QStringLiteral("content")},
                   {QStringLiteral("type"), QStringLiteral("RecordingSchedule")},
                   {QStringLiteral("name"), name}, {QStringLiteral("content"), content}});
}

bool SiteScheduleTemplatePlugin::change(const QVariantMap &payload)
{
    if (!request(SiteProtocol::ScheduleTemplateChange, payload)) {
        later(this, [this, payload] { answer(payload, false, false); });
        return false;
    }
    m_changes.append(payload);
    return true;
}

void SiteScheduleTemplatePlugin::answer(const QVariantMap &change, bool success, bool exists)
{
    const QString op = change.value(QStringLiteral("op")).toString();
    const QString name = change.value(QStringLiteral("name")).toString();
    const QString content = change.value(QStringLiteral("content")).toString();
    if (exists && op == QLatin1String("add"))
        emit addScheduleTemplateAlreadyExist();
    else if (exists && (op == QLatin1String("update") || op == QLatin1String("content")))
        emit updScheduleTemplateAlreadyExist();
    else if (op == QLatin1String("add"))
        emit addScheduleTemplateResponded(success, name, content);
    else if (op == QLatin1String("update"))
        emit updScheduleTemplateResponded(success, change.value(QStringLiteral("oldName")),
                                          change.value(QStringLiteral("newName")), content);
    else if (op == QLatin1String("content"))
        emit updScheduleTemplateResponded(success, name, name, content);
    else if (op == QLatin1String("delete"))
        emit delScheduleTemplateResponded(success, name);
    else
        emit rollbackScheduleTemplateResponded(success);
}

void SiteScheduleTemplatePlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::ScheduleTemplateChange && !m_changes.isEmpty()) {
        const QVariantMap change = m_changes.takeFirst();
        const bool success = ok && reply.value(QStringLiteral("success")).toBool();
        if (ok && !success)
            logError(QStringLiteral("ScheduleTemplatePlugin: %1 of \"%2\" refused: %3")
                         .arg(change.value(QStringLiteral("op")).toString(),
                              change.value(QStringLiteral("name")).toString()
                                  + change.value(QStringLiteral("oldName")).toString(),
                              reply.value(QStringLiteral("error")).toString()));
        // the model follows the kind it lists
        if (ok && change.value(QStringLiteral("type")).toString() == m_listedType) {
            getAllScheduleTemplateModel();
            const QString error = refillAs(m_model, "scheduleTemplate",
                                           {{QStringLiteral("items"), reply.value(QStringLiteral("templates"))}});
            if (!error.isEmpty())
                logError(QStringLiteral("ScheduleTemplatePlugin: templates not filled: %1").arg(error));
        }
        answer(change, success, ok && reply.value(QStringLiteral("exists")).toBool());
        return;
    }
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
