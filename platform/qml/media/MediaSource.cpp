#include "MediaSource.h"

namespace {
MediaSource *g_current = nullptr;
}

MediaSource::~MediaSource()
{
    if (g_current == this)
        g_current = nullptr;
}

MediaSource *MediaSource::current() { return g_current; }

void MediaSource::setCurrent(MediaSource *source) { g_current = source; }
