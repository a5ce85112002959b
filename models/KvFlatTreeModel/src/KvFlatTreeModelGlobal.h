#pragma once
#include <QtCore/qglobal.h>

// The library is built with hidden visibility: only what carries this mark is exported.
#if defined(KVFLATTREEMODEL_LIBRARY)
#define KVFLATTREEMODEL_EXPORT Q_DECL_EXPORT
#else
#define KVFLATTREEMODEL_EXPORT Q_DECL_IMPORT
#endif
