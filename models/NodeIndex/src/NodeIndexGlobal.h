#pragma once
#include <QtCore/qglobal.h>

// The library is built with hidden visibility: only what carries this mark is exported.
#if defined(NODEINDEX_LIBRARY)
#define NODEINDEX_EXPORT Q_DECL_EXPORT
#else
#define NODEINDEX_EXPORT Q_DECL_IMPORT
#endif
