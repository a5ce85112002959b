#pragma once
// Names shared by the "searchAlarm" request, its reply entries and the plug-in's identity.
#include <QLatin1String>

namespace AlarmSearchCommon {

// The plug-in and the one it asks for station details.
constexpr const char PLUGIN_ID[] = "98B6752ABA104732A4A456A268213A8D";
constexpr const char PLUGIN_NAME[] = "AlarmFinderPlugin";
constexpr const char TOPOLOGY_PLUGIN_ID[] = "1AA33B3D0AA047C9A202F1181284D2CD";
constexpr const char LOG_SETTINGS_FILE[] = "PluginAlarmFinder.xml";
constexpr const char CMD_SEARCH_ALARM[] = "searchAlarm";
constexpr const char RET_CODE_OK[] = "0";

// Keys of the "searchAlarm" request value.
constexpr const char SA_CAM_ID_LIST[] = "cameraIDList";
constexpr const char SA_CAM_LOC_LIST[] = "cameraLocList";
constexpr const char SA_TRIGGER_EVENT_TYPE[] = "triggerEventType";
constexpr const char SA_START_DATE[] = "startDate";
constexpr const char SA_END_DATE[] = "endDate";
constexpr const char SA_RELAY_PATH[] = "relayPath";
constexpr const char SA_MAX_RECORDS[] = "maxRecords";
// The server's key name says "ascending"; it carries the caller's "descending" flag as it is.
constexpr const char SA_SERVER_TIME_DESCENDING[] = "serverTimeAscending";

// Keys of one reply entry (one alarm).
constexpr const char AI_ID[] = "alarmID";
constexpr const char AI_NAME[] = "alarmName";
constexpr const char AI_RELAY_PATH[] = "alarmRelayPath";
constexpr const char AI_TIMESTAMP[] = "timeStamp";
constexpr const char AI_OFFSET_FROM_UTC[] = "offsetFromUTC";
constexpr const char AI_TRIGGER_TYPE[] = "alarmTriggerType";
constexpr const char AI_TRIGGER_EVENT[] = "alarmTriggerEvent";
constexpr const char AI_TRIGGER_DEVICE[] = "alarmTriggerDevice";
constexpr const char AI_TRIGGER_VALUE[] = "alarmTriggerValue";
constexpr const char AI_RELATED_DEVICE_LIST[] = "alarmRelatedDeviceList";
constexpr const char AI_EXTRA[] = "alarmExtra";

} // namespace AlarmSearchCommon
