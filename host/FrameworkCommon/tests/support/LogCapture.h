#pragma once
// Test helper: while a LogCapture lives, the records of the host's log modules ("UIFramework" and
// "FrameworkCommon") are kept in memory instead of going to the logging library, so tests can check
// the exact texts. One capture at a time; usable from any thread.

#include "LogModules.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <mutex>
#include <vector>

class LogCapture {
public:
    struct Record {
        QString module;
        int level;
        QString text;
    };

    static constexpr int kUIFrameworkId = 2049;
    static constexpr int kFrameworkCommonId = 2050;

    LogCapture()
    {
        s_current = this;
        m_iface.handle = this;
        m_iface.LT_LogTraceChk = &Check;
        m_iface.LT_LogTraceOutput = &Output;
        m_savedFwc = g_ptTraceInfoFrameworkCommon;
        m_savedUif = g_ptTraceInfoUIFramework;
        m_savedFwcId = g_nGivenModIdFrameworkCommon;
        m_savedUifId = g_nGivenModIdUIFramework;
        g_ptTraceInfoFrameworkCommon = &m_iface;
        g_ptTraceInfoUIFramework = &m_iface;
        g_nGivenModIdFrameworkCommon = kFrameworkCommonId;
        g_nGivenModIdUIFramework = kUIFrameworkId;
    }
    ~LogCapture()
    {
        g_ptTraceInfoFrameworkCommon = m_savedFwc;
        g_ptTraceInfoUIFramework = m_savedUif;
        g_nGivenModIdFrameworkCommon = m_savedFwcId;
        g_nGivenModIdUIFramework = m_savedUifId;
        s_current = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void clear()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_records.clear();
    }
    std::vector<Record> records()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_records;
    }
    // Texts of one module at one level, in order.
    QStringList texts(const QString& module, int level)
    {
        QStringList out;
        for (const Record& r : records()) {
            if (r.module == module && r.level == level)
                out << r.text;
        }
        return out;
    }
    QStringList errors(const QString& module) { return texts(module, LT_LEVEL_ERROR); }

private:
    static inline LogCapture* s_current = nullptr;
    static inline thread_local int t_pendingModule = 0;
    static inline thread_local int t_pendingLevel = 0;

    tLogTraceInterface m_iface{};
    tLogTraceInterface* m_savedFwc = nullptr;
    tLogTraceInterface* m_savedUif = nullptr;
    int32_t m_savedFwcId = 0;
    int32_t m_savedUifId = 0;
    std::mutex m_lock;
    std::vector<Record> m_records;

    // Like the library: a passing check holds the lock until the write releases it.
    static int32_t Check(void* handle, uint64_t word, void*, const char*, int32_t)
    {
        auto* self = static_cast<LogCapture*>(handle);
        const int32_t w = static_cast<int32_t>(word);
        self->m_lock.lock();
        t_pendingModule = w >> 8;
        t_pendingLevel = w & 0xFF;
        return 0;
    }
    static int32_t Output(void* handle, const char* format, va_list args)
    {
        auto* self = static_cast<LogCapture*>(handle);
        char buf[8192];
        vsnprintf(buf, sizeof buf, format, args);
        const QString module = t_pendingModule == kUIFrameworkId      ? QStringLiteral("UIFramework")
                               : t_pendingModule == kFrameworkCommonId ? QStringLiteral("FrameworkCommon")
                                                                       : QString::number(t_pendingModule);
        self->m_records.push_back({module, t_pendingLevel, QString::fromLocal8Bit(buf)});
        self->m_lock.unlock();
        return 0;
    }
};
