#pragma once
// A scriptable host communication for tests and benchmarks: it serves the credential plug-in's
// "getAuth" method and records every call it receives.
//
//   FakeLocalPluginCommunication comm;
//   comm.setAuth({"viewer", "pw"});        // "getAuth" answers this list
//   comm.setAuthFails(true);                // "getAuth" answers false
// Any other plug-in, method or return type answers false.

#include "ILocalPluginCommunication.h"

#include <QStringList>

class FakeLocalPluginCommunication : public ILocalPluginCommunication {
public:
    static const QString CredentialPluginId; // "2BFC3189528248E88B4F60CC71F0D9E1"

    struct Call {
        QString pluginId;
        QString method;
        QString returnTypeName;
        QList<QPair<QString, QVariant>> args;
    };

    bool CallPluginMethod(const QString& pluginId, const QString& method, void* returnValue,
                          const QString& returnTypeName, const QList<QPair<QString, QVariant>>& args) override;

    void setAuth(const QStringList& userAndPassword) { m_auth = userAndPassword; }
    void setAuthFails(bool fails) { m_fails = fails; }
    const QList<Call>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

private:
    QStringList m_auth;
    bool m_fails = false;
    QList<Call> m_calls;
};
