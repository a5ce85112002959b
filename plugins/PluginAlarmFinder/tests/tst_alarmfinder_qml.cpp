// The plug-in as QML meets it (offscreen): a delegate bound to the eighteen role names of the result
// model, the QML type with its enum, and an instance made by QML, which has no host and no model.
#include "AlarmFinderTestUtil.h"
#include "PluginTestPaths.h"

#include <QQmlComponent>
#include <QtTest>

#include <memory>

using namespace AlarmFinderTest;

// Feeds one reply into the plug-in and reads it back through QML. The search and its reply come
// first, so the model already holds its row when the Repeater is created. The delegate joins its
// roles into one string, which shown() collects for a single comparison. The component's own
// plug-in instance tries a search too, and the fake host's request list must not grow.
class TestAlarmFinderQml : public QObject {
    Q_OBJECT
private slots:
    void delegatesAndType();
};

void TestAlarmFinderQml::delegatesAndType()
{
    // Locals are destroyed in reverse order, so the plug-in held by owner goes before the loader,
    // the wrapper and the engine it was initialised with.
    QQmlEngine engine;
    FakeFrameworkWrapper wrapper;
    AddStations(wrapper);
    int hostTag = 0;
    QPluginLoader loader(QString::fromUtf8(PLUGIN_PATH));
    PluginBase* plugin = MakePlugin(loader, engine, wrapper, &hostTag);
    QVERIFY2(plugin, qPrintable(loader.errorString()));
    const std::unique_ptr<PluginBase> owner(plugin);

    QVERIFY(Search(plugin, {"st1"}));
    // 28800000 ms is 08:00 UTC, and the 28800 s offset makes it 16:00:00 in dateTimeStrRole. The
    // row must also show Door%20A decoded as "Door A" and c_12 cut to 12, while the related
    // devices keep their prefix.
    QVariantMap e{{"alarmID", "A1"}, {"alarmName", "Door%20A"}, {"alarmRelayPath", "st1"},
                  {"timeStamp", 28800000}, {"offsetFromUTC", 28800}, {"alarmTriggerType", "CamEvent"},
                  {"alarmTriggerEvent", "Motion"}, {"alarmTriggerDevice", "c_12"}, {"alarmTriggerValue", "on"},
                  {"alarmRelatedDeviceList", QVariantList{"c_1", "c_2"}}};
    Reply(plugin, wrapper.sent.at(0).context, QVariantList{e}, true);

    engine.rootContext()->setContextProperty("finder", plugin);
    QQmlComponent component(&engine);
    // madeSearch and madeModelIsNull start as the opposite of the expected values, so the checks
    // also fail if onCompleted did not run.
    component.setData(R"(
import QtQuick 2.15
import com.korvane.pluginalarmfinder 1.0
Item {
    id: root
    property int camera: PluginAlarmFinder.Camera
    property int externalDevices: PluginAlarmFinder.ExternalDevices
    property bool madeSearch: true
    property bool madeModelIsNull: false
    PluginAlarmFinder { id: made }
    Component.onCompleted: {
        madeSearch = made.searchAlarm([], [], 0, 0, ["st1"])
        madeModelIsNull = made.getAlarmSearchModel() === null
    }
    function shown() {
        var out = []
        for (var i = 0; i < rows.count; ++i)
            out.push(rows.itemAt(i).shown)
        return out
    }
    Repeater {
        id: rows
        model: finder.getAlarmSearchModel()
        delegate: Item {
            property string shown: [idRole, nameRole, String(childModelRole), Object.keys(jsonValueRole).sort().join(","),
                                    triggerDeviceRole, triggerTypeRole, triggerEventRole, triggerValueRole,
                                    triggerTypeTranslatedStringRole, alarmNameRole, stationIDRole, stationIPRole,
                                    stationNameRole, timeStampRole, offsetFromUTCRole, dateStrRole, dateTimeStrRole,
                                    relatedDeviceListRole.join(",")].join("|")
        }
    }
}
)",
                      QUrl("qrc:/alarm_check.qml"));
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    QCOMPARE(root->property("camera").toInt(), 0);
    QCOMPARE(root->property("externalDevices").toInt(), 3);
    QCOMPARE(root->property("madeSearch").toBool(), false);
    QCOMPARE(root->property("madeModelIsNull").toBool(), true);
    QVariant shown;
    QMetaObject::invokeMethod(root.get(), "shown", Q_RETURN_ARG(QVariant, shown));
    QCOMPARE(shown.toStringList(),
             QStringList{"A1||null|childModelRole,idRole,nameRole|12|CamEvent|Motion|on|Motion detection|Door A|st1|"
                         "10.0.0.1|North|28800000|28800|1970/01/01|1970/01/01 16:00:00|c_1,c_2"});
    QCOMPARE(wrapper.sent.size(), 1); // the QML-made instance sent nothing
    // The Repeater goes before finder is cleared; otherwise its model binding would be evaluated
    // again and call getAlarmSearchModel() on null.
    root.reset();
    engine.rootContext()->setContextProperty("finder", nullptr);
}

// Qt Quick items need a GUI application, so a guiless main would not do here.
QTEST_MAIN(TestAlarmFinderQml)
#include "tst_alarmfinder_qml.moc"
