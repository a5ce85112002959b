// kesl_site_fixtures: writes the test fixtures of a site description.
//   kesl_site_fixtures <site.json> [--models <out.json>] [--streams <out.json>] [--emaps <out.json>]
// --models: the plug-in models the topology plug-in hands out (every camera); --streams: the
// stream fixture of the media server and the video stand-in; --emaps: the e-map plug-in's tree of
// areas and maps as a model description. Exit 1 with one line on a fault.
#include "SiteDescription.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QSaveFile>

#include <cstdio>

namespace {

bool write(const QString &path, const QJsonObject &doc)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(doc).toJson(QJsonDocument::Indented)) < 0 || !f.commit()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.size() % 2 != 1) {
        std::fprintf(stderr, "usage: kesl_site_fixtures <site.json> [--models <out>] [--streams <out>] [--emaps <out>]\n");
        return 1;
    }
    SiteDescription site;
    const QString error = site.load(args.first());
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    for (int i = 1; i < args.size(); i += 2) {
        if (args[i] == QLatin1String("--models")) {
            if (!write(args[i + 1], site.models()))
                return 1;
        } else if (args[i] == QLatin1String("--streams")) {
            if (!write(args[i + 1], site.streamFixture()))
                return 1;
        } else if (args[i] == QLatin1String("--emaps")) {
            if (!write(args[i + 1], site.maps()))
                return 1;
        } else {
            std::fprintf(stderr, "unknown option %s\n", qPrintable(args[i]));
            return 1;
        }
    }
    return 0;
}
