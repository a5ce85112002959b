#include "KeslQmlResources.h"
#include "KeslQmlItems.h"
#include "KvSpanLayer.h"

#include <QtCore/QDir>
#include <QtCore/QUrl>
#include <QtCore/qresource.h>
#include <QtQml/QQmlAbstractUrlInterceptor>
#include <QtQml/QQmlEngine>

// Registering a resource set twice has no further effect, so calling these more than once is fine.
void keslInitQmlResources()
{
    Q_INIT_RESOURCE(Kesl2);
    Q_INIT_RESOURCE(Kesl2Assets);
    Q_INIT_RESOURCE(Kesl2WebChannel);
    keslRegisterTimelineItems();
    keslRegisterQmlItems();
}

void keslCleanupQmlResources()
{
    Q_CLEANUP_RESOURCE(Kesl2WebChannel);
    Q_CLEANUP_RESOURCE(Kesl2Assets);
    Q_CLEANUP_RESOURCE(Kesl2);
}

namespace {

class QrcUrlFixup : public QQmlAbstractUrlInterceptor
{
public:
    QUrl intercept(const QUrl &url, DataType) override
    {
        if (url.scheme() != QLatin1String("qrc"))
            return url;
        const QString path = url.path();
        QString clean = QDir::cleanPath(path);
        if (clean.isEmpty() || clean == QLatin1String("."))
            return url;
        if (!clean.startsWith(QLatin1Char('/')))
            clean.prepend(QLatin1Char('/'));
        if (clean == path)
            return url;
        QUrl fixed(url);
        fixed.setPath(clean);
        return fixed;
    }
};

} // namespace

void keslInstallQmlUrlFixup(QQmlEngine *engine)
{
    static QrcUrlFixup fixup; // stateless, shared by every engine
    if (engine)
        engine->setUrlInterceptor(&fixup);
}
