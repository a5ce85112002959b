// Kesl2 imports the module: a copy of the program with the capture logger and the qml/ folder beside
// it (the library in the program's folder, where the module's qmldir finds it) loads a test QML file
// that uses the proxy and reports through the host's log.
#include "ModelTestPaths.h"

#include "ProgramSandbox.h"

#include <QDirIterator>
#include <QProcess>
#include <QtTest>

class TestProxyInHost : public QObject
{
    Q_OBJECT
private slots:
    void programImportsTheModule();
};

void TestProxyInHost::programImportsTheModule()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QDir(dir.path()).mkpath("home/.config");
    const QString capture = dir.filePath("capture.log");
    const QString program = ProgramSandbox::stageProgram(dir, KESL2_PATH, CAPTURE_LOGGER_PATH, true);
    QVERIFY(!program.isEmpty());
    const QString bin = QFileInfo(program).absolutePath();
    QVERIFY(QFile::copy(PROXY_LIBRARY_PATH, bin + "/" + QFileInfo(PROXY_LIBRARY_PATH).fileName()));
    QDirIterator it(QML_MODULES_DIR, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = bin + "/qml/" + QDir(QML_MODULES_DIR).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QVERIFY(QFile::copy(source, target));
    }

    QProcess p;
    p.setProcessEnvironment(ProgramSandbox::environment(dir, capture));
    p.start(program, {"--qml", QUrl::fromLocalFile(QString(TEST_QML_DIR) + "/import_check.qml").toString()});
    QVERIFY(p.waitForFinished(60000));
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(p.exitCode() == 0, qPrintable(err));
    const QStringList records = ProgramSandbox::records(capture);
    QVERIFY2(records.contains("3 ~#Test,Proxy,3#~PROXY rows=camera 1|Camera 2|CAMERA 3 rule=7"),
             qPrintable(records.join('\n') + '\n' + err));
}

QTEST_GUILESS_MAIN(TestProxyInHost)
#include "tst_kvtreefiltersortmodel_host.moc"
