/*
 * Answers getAuth of the credential plug-in from the list stored by setAuth and refuses every
 * other call, logging each in arrival order.
 */
#include "FakeLocalPluginCommunication.h"

const QString FakeLocalPluginCommunication::CredentialPluginId = QStringLiteral("2B2412837AD78D69C953D24FC16C2C58");

bool FakeLocalPluginCommunication::CallPluginMethod(const QString& pluginId, const QString& method,
                                                    void* returnValue, const QString& returnTypeName,
                                                    const QList<QPair<QString, QVariant>>& args)
{
    // Logged before the check, so calls() also shows the calls that were answered false.
    m_calls.append({pluginId, method, returnTypeName, args});
    if (pluginId != CredentialPluginId || method != QLatin1String("getAuth") ||
        returnTypeName != QLatin1String("QStringList") || !returnValue || m_fails)
        return false;
    *static_cast<QStringList*>(returnValue) = m_auth;
    return true;
}
