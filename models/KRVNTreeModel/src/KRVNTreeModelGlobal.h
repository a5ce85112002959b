/*
 * Exports the library's symbols when KRVNTREEMODEL_LIBRARY is defined, and imports them otherwise.
 */
#pragma once
#include <QtCore/qglobal.h>

#if defined(KRVNTREEMODEL_LIBRARY)
#define KRVNTREEMODEL_EXPORT Q_DECL_EXPORT
#else
#define KRVNTREEMODEL_EXPORT Q_DECL_IMPORT
#endif
