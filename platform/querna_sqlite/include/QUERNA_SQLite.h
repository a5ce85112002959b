#ifndef QUERNA_SQLITE_H
#define QUERNA_SQLITE_H
/*
 * Database module interface: one entry point, GetQUERNAInterface_SQLITE, fills a table of functions
 * (TQUERNASO_WORKING_FN) through which its users drive SQLite database files: connections, plain SQL
 * text, prepared statements with parameters and with result columns bound to caller memory, and
 * transactions.
 *
 * Every entry answers a 32-bit status: 0 for success, a value with bit 31 set for a failure. The two
 * fetch entries also answer QUERNA_S_NO_MORE_ROWS (bit 31 clear) when the statement has no row left.
 */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t QUERNA_STATUS;

#define QUERNA_S_OK ((QUERNA_STATUS)0)
#define QUERNA_S_NO_MORE_ROWS ((QUERNA_STATUS)0x004C0000u)

/* Failures of the module itself. */
#define QUERNA_E_INVALID_ARG ((QUERNA_STATUS)0x804C0001u)   /* NULL object, bad column or kind */
#define QUERNA_E_WRONG_STATE ((QUERNA_STATUS)0x804C0002u)   /* call out of order (not connected, not run...) */
#define QUERNA_E_NO_MEMORY ((QUERNA_STATUS)0x804C0003u)
#define QUERNA_E_TABLE_SIZE ((QUERNA_STATUS)0x804C0005u)    /* table size word is not 240 */
#define QUERNA_E_VERSION ((QUERNA_STATUS)0x804C0006u)       /* interface version other than 2 */
#define QUERNA_E_EMPTY_SQL ((QUERNA_STATUS)0x804C0007u)     /* prepared text holds no statement */
#define QUERNA_E_INJECTED ((QUERNA_STATUS)0x804C00FAu)      /* fault-injecting build only */
/* Failures reported by SQLite: this base ORed with SQLite's extended result code (16 bits). */
#define QUERNA_E_SQLITE_BASE ((QUERNA_STATUS)0x804D0000u)

#define QUERNA_FAILED(st) ((((uint32_t)(st)) & 0x80000000u) != 0)

/* Interface version spoken by this module (second argument of the entry point). */
#define QUERNA_INTERFACE_VERSION 2u
/* Size in bytes of the function table; its first u16 must hold it. */
#define QUERNA_WORKING_FN_SIZE 240u

/* Kinds of result columns (bind and read-column entries). */
#define QUERNA_COL_INT16 2u /* int16_t destination, value truncated from 64 bits */
#define QUERNA_COL_INT32 3u /* int32_t destination, value truncated from 64 bits */
#define QUERNA_COL_INT64 4u /* int64_t / uint64_t destination */
#define QUERNA_COL_TEXT 5u  /* const char* destination: text valid until the next fetch, NULL for SQL NULL */

/* Connect flags. */
#define QUERNA_CONNECT_CREATE 0u   /* create the database file when it is missing */
#define QUERNA_CONNECT_EXISTING 1u /* open an existing file only */
/* ORed with either: the caller uses the connection and its statements from one thread at a time and
 * hands it to another thread only through a lock of its own, so the module leaves out its per-call
 * locking of the connection. */
#define QUERNA_CONNECT_ONE_THREAD 2u

typedef QUERNA_STATUS (*PFN_QUERNA_INIT_CONNECTION)(uint32_t reserved, void** connection, uint32_t flags);
typedef QUERNA_STATUS (*PFN_QUERNA_RELEASE_CONNECTION)(void** connection);
typedef QUERNA_STATUS (*PFN_QUERNA_CONNECT)(void* connection, const char* path, const char* user,
                                            const char* password, uint32_t flag);
typedef QUERNA_STATUS (*PFN_QUERNA_CONNECTION_OP)(void* connection);
typedef QUERNA_STATUS (*PFN_QUERNA_EXECUTE)(void* connection, const char* sql, size_t length);
typedef QUERNA_STATUS (*PFN_QUERNA_CREATE_STMT)(void* connection, void** statement);
typedef QUERNA_STATUS (*PFN_QUERNA_PREPARE_STMT)(void* statement, const char* sql, size_t length);
typedef QUERNA_STATUS (*PFN_QUERNA_STMT_OP)(void* statement);
typedef QUERNA_STATUS (*PFN_QUERNA_RELEASE_STMT)(void** statement);
typedef QUERNA_STATUS (*PFN_QUERNA_COLUMN)(void* statement, uint32_t column, uint32_t kind, uint32_t reserved,
                                           void* destination);
/* Binds parameter `index` (1 = "?1" or the first "?") of a prepared statement, before its run: `value`
 * is the address of an integer of the kind's size, or for QUERNA_COL_TEXT the text itself (copied);
 * NULL binds SQL NULL. A statement that has run is reset first. Preparing a text again clears its
 * parameters. A module may leave this entry NULL: its users then write their values into the text. */
typedef QUERNA_STATUS (*PFN_QUERNA_BIND_PARAM)(void* statement, uint32_t index, uint32_t kind, uint32_t reserved,
                                               const void* value);
typedef void (*PFN_QUERNA_UNUSED)(void);

/* 240 bytes: the size word, then 29 function pointers from byte 8 on. */
typedef struct TQUERNASO_WORKING_FN {
    uint16_t wSize;                                  /*   0 */
    uint16_t wReserved[3];                           /*   2 */
    PFN_QUERNA_UNUSED pfReserved08;                  /*   8 */
    PFN_QUERNA_UNUSED pfReserved16;                  /*  16 */
    PFN_QUERNA_UNUSED pfReserved24;                  /*  24 */
    PFN_QUERNA_UNUSED pfReserved32;                  /*  32 */
    PFN_QUERNA_INIT_CONNECTION pfInitConnection;     /*  40 */
    PFN_QUERNA_RELEASE_CONNECTION pfReleaseConnection; /* 48 */
    PFN_QUERNA_CONNECT pfConnect;                    /*  56 */
    PFN_QUERNA_CONNECTION_OP pfDisconnect;           /*  64 */
    PFN_QUERNA_EXECUTE pfExecute;                    /*  72 */
    PFN_QUERNA_CREATE_STMT pfCreateStmt;             /*  80 */
    PFN_QUERNA_PREPARE_STMT pfPrepareStmt;           /*  88 */
    PFN_QUERNA_STMT_OP pfRunStmt;                    /*  96 */
    PFN_QUERNA_BIND_PARAM pfBindParam;               /* 104 */
    PFN_QUERNA_RELEASE_STMT pfReleaseStmt;           /* 112 */
    PFN_QUERNA_UNUSED pfReserved120;                 /* 120 */
    PFN_QUERNA_COLUMN pfBindResultCol;               /* 128 */
    PFN_QUERNA_STMT_OP pfPreFetchStmt;               /* 136 */
    PFN_QUERNA_STMT_OP pfFetchStmt;                  /* 144 */
    PFN_QUERNA_COLUMN pfGetColumn;                   /* 152 */
    PFN_QUERNA_CONNECTION_OP pfBeginTrans;           /* 160 */
    PFN_QUERNA_CONNECTION_OP pfRollback;             /* 168 */
    PFN_QUERNA_CONNECTION_OP pfCommit;               /* 176 */
    PFN_QUERNA_UNUSED pfReserved184[7];              /* 184 .. 239 */
} TQUERNASO_WORKING_FN;

/* Entry point: fills the table. table->wSize must be 240 and version QUERNA_INTERFACE_VERSION; flags
 * must be 0. */
typedef QUERNA_STATUS (*PFN_GET_QUERNA_INTERFACE)(TQUERNASO_WORKING_FN* table, uint32_t version, uint32_t flags);
#define QUERNA_ENTRY_POINT_NAME "GetQUERNAInterface_SQLITE"

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
static_assert(sizeof(TQUERNASO_WORKING_FN) == 240, "function table layout");
static_assert(offsetof(TQUERNASO_WORKING_FN, pfInitConnection) == 40, "function table layout");
static_assert(offsetof(TQUERNASO_WORKING_FN, pfRunStmt) == 96, "function table layout");
static_assert(offsetof(TQUERNASO_WORKING_FN, pfBindParam) == 104, "function table layout");
static_assert(offsetof(TQUERNASO_WORKING_FN, pfReleaseStmt) == 112, "function table layout");
static_assert(offsetof(TQUERNASO_WORKING_FN, pfBindResultCol) == 128, "function table layout");
static_assert(offsetof(TQUERNASO_WORKING_FN, pfGetColumn) == 152, "function table layout");
static_assert(offsetof(TQUERNASO_WORKING_FN, pfCommit) == 176, "function table layout");
#else
_Static_assert(sizeof(TQUERNASO_WORKING_FN) == 240, "function table layout");
_Static_assert(offsetof(TQUERNASO_WORKING_FN, pfCommit) == 176, "function table layout");
#endif

#endif /* QUERNA_SQLITE_H */
