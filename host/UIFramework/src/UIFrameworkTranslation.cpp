// The UI language: one translator, chosen while the host object is constructed. The language comes
// from the command line (and is then handed to the settings plug-in to keep) or, without one, from
// the settings plug-in; its code picks the .qm file in the translation folder below the program.
#include "UIFramework.h"

#include "LogModules.h"

#include <QCoreApplication>
#include <QDir>

const char* const UIFramework::kSettingsPluginID = "F2D29658D9E045F78AE260CE97704C6A";

namespace {

constexpr int kEnglish = 31;

struct Language {
    const char* name; // as the command line names it; null for the code only the settings plug-in gives
    int code;
    const char* qmBaseName;
};

const Language kLanguages[] = {
    {"English", 31, "English"},
    {"Chinese (Traditional)", 25, "TradChinese"},
    {"Chinese (Simplified)", 0, "SimpleChinese"},
    {"French", 37, "French"},
    {"Italian", 58, "Italian"},
    {"German", 42, "German"},
    {"Spanish", 111, "Spanish"},
    {"Japanese", 59, "Japanese"},
    {"Czech", 28, "Czech"},
    {"Portuguese", 91, "Portuguese"},
    {"Russian", 96, "Russian"},
    {"Farsi", 89, "Persian"},
    {"User Defined", 360, "UserDefine"},
    {nullptr, 66, "Korean"},
};

} // namespace

int UIFramework::GetLanguageCodeFromString(const QString& lang)
{
    for (const Language& l : kLanguages)
        if (l.name && lang == QLatin1String(l.name))
            return l.code;
    return kEnglish;
}

QString UIFramework::GetQmFileName(int code)
{
    for (const Language& l : kLanguages)
        if (l.code == code)
            return QString::fromLatin1(l.qmBaseName);
    return QStringLiteral("English");
}

int UIFramework::GetLanguageCodeFromSetting()
{
    const QString id = QString::fromLatin1(kSettingsPluginID);
    PluginBase* settings = FindPlugin(id);
    if (!settings)
        return kEnglish;
    int code = kEnglish;
    // Through the settings plug-in's own wrapper and host handle, as any plug-in would call it.
    const bool read = settings->frameworkWrapper &&
                      settings->frameworkWrapper->InvokePluginMthRet(settings->host, id, "language",
                                                                     Q_RETURN_ARG(int, code));
    UIF_INFO("%s, Get language code from setting success ? %d", "GetLanguageCodeFromSetting", read ? 1 : 0);
    return read ? code : kEnglish;
}

void UIFramework::SetLanguageCodeToSetting(int code)
{
    const QString id = QString::fromLatin1(kSettingsPluginID);
    PluginBase* settings = FindPlugin(id);
    if (!settings)
        return;
    const bool stored = settings->frameworkWrapper &&
                        settings->frameworkWrapper->InvokePluginMth(settings->host, id, "setLanguage",
                                                                    Qt::DirectConnection, Q_ARG(int, code));
    UIF_INFO("%s, Set language code to setting success ? %d", "SetLanguageCodeToSetting", stored ? 1 : 0);
}

void UIFramework::SetTranslation(const QString& lang, const QString& qmPath)
{
    int code;
    if (!lang.isEmpty()) {
        UIF_INFO("%s, language string: %s", "SetTranslation", lang.toLocal8Bit().constData());
        code = GetLanguageCodeFromString(lang);
        // The settings plug-in keeps the language the command line named.
        SetLanguageCodeToSetting(code);
    } else {
        code = GetLanguageCodeFromSetting();
        UIF_INFO("%s, language code is: %d", "SetTranslation", code);
    }
    const QString baseName = GetQmFileName(code);
    QCoreApplication::removeTranslator(&translator);
    const QString folder = QCoreApplication::applicationDirPath() + QDir::separator() + qmPath;
    const bool loaded = translator.load(baseName, folder);
    // Installed even when nothing loaded: the UI then shows its untranslated texts.
    const bool installed = QCoreApplication::installTranslator(&translator);
    UIF_INFO("%s, load language qm file path: %s, name: %s, load success ? %d, install success ? %d",
             "SetTranslation", folder.toLocal8Bit().constData(), baseName.toLocal8Bit().constData(), loaded ? 1 : 0,
             installed ? 1 : 0);
}
