#pragma once
// The spin-wait hint of the library's futex-based locks: tells the CPU a loop is waiting for another
// thread, which saves power and lets a sibling hyper-thread run.

inline void OSCpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}
