// One plug-in source for the native KExtension modules: each module folder gets its own copy of the
// library (the QML engine loads a plug-in once per file) and registers the types of the module URI
// it is loaded for.
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QUrl>

#include "CalendarEngine.h"
#include "ExportTool.h"
#include "KDirectory.h"
#include "LayoutSnapshot.h"
#include "Preferences.h"
#include "ProcessRunner.h"
#ifdef KESL_EXT_MEDIA
#include "MediaBackend.h"
#include "SyncPlaybackGroup.h"
#include "ViewCell.h"
#endif
#ifdef KESL_EXT_SHADER
#include "FisheyeDewarpMesh.h"
#endif

class KExtensionPlugin : public QQmlExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlExtensionInterface_iid)

public:
    void registerTypes(const char *uri) override
    {
        const QByteArray u(uri);
        if (u == "KExtension.Preferences") {
            const QString file = baseUrl().toLocalFile() + QStringLiteral("/preferences.json");
            qmlRegisterSingletonType<Preferences>(uri, 1, 0, "Preferences",
                                                  [file](QQmlEngine *, QJSEngine *) -> QObject * {
                                                      return new Preferences(file);
                                                  });
        } else if (u == "KExtension.Core") {
            qmlRegisterType<KDirectory>(uri, 1, 0, "KDirectory");
        } else if (u == "KExtension.ProcessRunner") {
            qmlRegisterType<ProcessRunner>(uri, 1, 0, "ProcessRunner");
        } else if (u == "KExtension.ExportTool") {
            qmlRegisterType<ExportTool>(uri, 1, 0, "ExportTool");
        } else if (u == "KExtension.LayoutSnapshot") {
            qmlRegisterType<LayoutSnapshot>(uri, 1, 0, "LayoutSnapshot");
#ifdef KESL_EXT_MEDIA
        } else if (u == "KExtension.ViewCell") {
            qmlRegisterType<ViewCell>(uri, 1, 0, "ViewCell");
            qmlRegisterType<SyncPlaybackGroup>(uri, 1, 0, "SyncPlaybackGroup");
            // How the items reach the media servers: one per program, owned by C++.
            qmlRegisterSingletonType<MediaBackend>(uri, 1, 0, "MediaBackend", [](QQmlEngine *, QJSEngine *) -> QObject * {
                QQmlEngine::setObjectOwnership(MediaBackend::instance(), QQmlEngine::CppOwnership);
                return MediaBackend::instance();
            });
#endif
#ifdef KESL_EXT_SHADER
        } else if (u == "KExtension.ShaderEffect") {
            // ShaderEffect and MultisensorShaderEffect are the module's documents over QtQuick's
            // shader effect; these types give them their geometry and GLSL.
            qmlRegisterType<FisheyeDewarpMesh>(uri, 1, 0, "FisheyeDewarpMesh");
            qmlRegisterType<MultisensorDewarp>(uri, 1, 0, "MultisensorDewarp");
            qmlRegisterType<StereoShaderEffect>(uri, 1, 0, "StereoShaderEffect");
#endif
        } else if (u == "KExtension.CalendarEngine") {
            qmlRegisterType<CalendarEngine>(uri, 1, 0, "CalendarEngine");
            qmlRegisterUncreatableType<CalendarModel>(uri, 1, 0, "CalendarModel",
                                                      QStringLiteral("made by CalendarEngine"));
        }
    }
};

#include "KExtensionPlugin.moc"
