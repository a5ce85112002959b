#include "MessengerFactory.h"

#include "PluginServerTessaline.h"

namespace MessengerFactory {

bool CreateMessenger(QSharedPointer<IMessengerBase>& messenger, bool ignoreSslErrors)
{
    if (messenger)
        return true;
    try {
        messenger.reset(new PluginServerTessaline(ignoreSslErrors));
    } catch (...) {
        messenger.reset();
        return false;
    }
    return true;
}

void ReleaseClientMessenger(const QSharedPointer<IMessengerBase>& messenger)
{
    if (messenger)
        QObject::disconnect(messenger.data(), nullptr, nullptr, nullptr);
}

} // namespace MessengerFactory
