// Encoding and decoding of the live-reconfiguration message (see LogTraceMessage.h).
#include "LogTraceMessage.h"

#include <string.h>

void LogTrace_EncodeMessage(int32_t target, int32_t level, int32_t maxSequence, int32_t maxOperPerFile,
                            const char* settingsPath, const char* folder, tLogTraceMessage* msg)
{
    memset(msg, 0, sizeof(*msg));
    msg->type = target;
    memcpy(msg->text + 0, &level, 4);
    memcpy(msg->text + 4, &maxSequence, 4);
    memcpy(msg->text + 8, &maxOperPerFile, 4);
    if (settingsPath)
        strncpy(msg->text + 12, settingsPath, LT_MSGQ_PATH_SIZE - 1);
    if (folder)
        strncpy(msg->text + 12 + LT_MSGQ_PATH_SIZE, folder, LT_MSGQ_PATH_SIZE - 1);
}

void LogTrace_DecodeMessage(const char* text, size_t size, tLogTraceReconfig* out)
{
    char used[LT_MSGQ_USED_SIZE];
    memset(used, 0, sizeof(used));
    memcpy(used, text, size < sizeof(used) ? size : sizeof(used));
    memcpy(&out->level, used + 0, 4);
    memcpy(&out->maxSequence, used + 4, 4);
    memcpy(&out->maxOperPerFile, used + 8, 4);
    memcpy(out->settingsPath, used + 12, LT_MSGQ_PATH_SIZE);
    out->settingsPath[LT_MSGQ_PATH_SIZE - 1] = '\0';
    memcpy(out->folder, used + 12 + LT_MSGQ_PATH_SIZE, LT_MSGQ_PATH_SIZE);
    out->folder[LT_MSGQ_PATH_SIZE - 1] = '\0';
}
