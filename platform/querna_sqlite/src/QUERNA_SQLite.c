/*
 * Database module over SQLite 3: connection and statement objects that exist before anything is
 * opened or prepared, plain SQL text, prepared statements whose result columns are bound to caller
 * memory and filled by the fetches, and transactions.
 *
 * Choices shared by every connection:
 *  - a busy timeout, because the recycler, the writers and the queries open the same files;
 *  - rollback journal only (day databases are copied as single files, a WAL file would be left behind);
 *  - an uncommitted transaction is rolled back when the connection is closed;
 *  - flag QUERNA_CONNECT_EXISTING never creates a missing file; QUERNA_CONNECT_ONE_THREAD opens the
 *    connection without SQLite's per-connection mutex (the caller confines it to one thread at a time);
 *  - a released read statement stays prepared, reset (so it holds no lock) and with its parameters
 *    cleared, among the connection's last few; preparing the same text again takes it back instead of
 *    compiling the text anew. A query asked again with other values through bound parameters thus
 *    costs no compilation; so does any text, reading or writing, prepared again on the statement that
 *    holds it (started over, its parameters and result columns unbound);
 *  - plain text that is one single-row INSERT of plain values (INSERT INTO t(a, b) VALUES(12, 'x''y',
 *    NULL)) runs through a statement compiled once per connection with its integer and text values as
 *    parameters, kept among the connection's last few shapes: rows written one text each cost a bind
 *    instead of a compilation. Anything else in such a text (expressions, other numbers, comments,
 *    quoted names) takes the ordinary path, and so does a shape SQLite refuses to compile, which
 *    then fails there with the status it always had.
 *
 * A build with QUERNA_FAULT_INJECTION fails chosen calls, steered by the environment variable
 * QUERNA_SQLITE_FAULT (see fault_check below); the normal build has no such code.
 */
#include "QUERNA_SQLite.h"

#include <sqlite3.h>
#include <stdlib.h>
#include <string.h>

#if defined(__GNUC__)
#define QUERNA_EXPORT __attribute__((visibility("default")))
#else
#define QUERNA_EXPORT
#endif

#define QUERNA_BUSY_TIMEOUT_MS 5000

#define QUERNA_KEPT_STATEMENTS 8
/* Single-row INSERT shapes kept per connection, and the most values such a shape may take. */
#define QUERNA_INSERT_SHAPES 8
#define QUERNA_INSERT_VALUES 64
/* Longer texts take the ordinary path (their values are copied to the stack below this size). */
#define QUERNA_INSERT_MAX_TEXT 2048

typedef struct QuernaStatement QuernaStatement;

/* A prepared statement kept after its release, under the exact text it was prepared from. */
typedef struct KeptStatement {
    sqlite3_stmt* stmt;
    char* sql;
    size_t length;
} KeptStatement;

typedef struct QuernaConnection {
    sqlite3* db;
    QuernaStatement* statements; /* every statement created on this connection, still alive */
    KeptStatement kept[QUERNA_KEPT_STATEMENTS]; /* newest first */
    int kept_count;
    KeptStatement shapes[QUERNA_INSERT_SHAPES]; /* compiled INSERT shapes of plain text, newest first */
    int shape_count;
} QuernaConnection;

typedef struct ResultBinding {
    uint32_t kind; /* 0 = not bound */
    void* destination;
} ResultBinding;

enum StatementState {
    STMT_EMPTY = 0,    /* created, nothing prepared */
    STMT_PREPARED = 1, /* prepared, not run */
    STMT_RAN = 2       /* run; row_pending / done tell where the scan stands */
};

struct QuernaStatement {
    QuernaConnection* connection; /* NULL once the connection was released */
    QuernaStatement* next;        /* in the connection's list */
    sqlite3_stmt* stmt;
    char* sql; /* the text `stmt` was prepared from (its length in sql_length) */
    size_t sql_length;
    int state;
    int row_pending; /* run or a fetch stepped onto a row that no fetch has delivered yet */
    int has_row;     /* a current row exists (for the read-column entry) */
    int done;        /* SQLite answered SQLITE_DONE: no row left */
    ResultBinding* bindings;
    int binding_count;
    char** texts; /* copies handed out for the current row */
    int text_count;
    int text_capacity;
};

static QUERNA_STATUS sqlite_status(int rc)
{
    return QUERNA_E_SQLITE_BASE | ((uint32_t)rc & 0xFFFFu);
}

/* ------------------------------------------------------------------------------------------------ */
/* Fault injection                                                                                   */

enum QuernaEntry {
    E_ENTRY = 0,
    E_INIT,
    E_CONNECT,
    E_DISCONNECT,
    E_EXECUTE,
    E_CREATE_STMT,
    E_PREPARE,
    E_RUN,
    E_BIND,
    E_BIND_PARAM,
    E_FETCH,
    E_FETCH_NEXT,
    E_READ_COLUMN,
    E_BEGIN,
    E_ROLLBACK,
    E_COMMIT,
    E_COUNT
};

#ifdef QUERNA_FAULT_INJECTION
#include <pthread.h>
#include <stdio.h>

/*
 * QUERNA_SQLITE_FAULT holds rules separated by ';':
 *   <entry>@<n>   fail the n-th call (counted from 1) of that entry
 *   <entry>@*     fail every call of that entry
 *   sql~<text>    fail execute and prepare calls whose SQL text contains <text>, and runs of prepared
 *                 statements whose text with its bound values written in (SQLite's expanded form) does
 * Entry names: entry init connect disconnect execute create_stmt prepare run bind bind_param fetch
 * fetch_next read_column begin rollback commit. Counting starts again whenever the variable's value changes; a rule
 * of any other form (such as "#3") is ignored, which makes a repeated setting distinct.
 */
static const char* const g_entry_names[E_COUNT] = {"entry",      "init",        "connect",    "disconnect",
                                                   "execute",    "create_stmt", "prepare",    "run",
                                                   "bind",       "bind_param",  "fetch",      "fetch_next",
                                                   "read_column", "begin",      "rollback",   "commit"};
static pthread_mutex_t g_fault_lock = PTHREAD_MUTEX_INITIALIZER;
static char g_fault_rules[1024];
static unsigned long g_calls[E_COUNT];

static void fault_refresh_locked(void)
{
    const char* rules = getenv("QUERNA_SQLITE_FAULT");
    if (!rules)
        rules = "";
    if (strncmp(rules, g_fault_rules, sizeof g_fault_rules) != 0) {
        snprintf(g_fault_rules, sizeof g_fault_rules, "%s", rules);
        memset(g_calls, 0, sizeof g_calls);
    }
}

static int fault_check(enum QuernaEntry entry, const char* sql, size_t sql_length)
{
    int fail = 0;
    pthread_mutex_lock(&g_fault_lock);
    fault_refresh_locked();
    unsigned long call = ++g_calls[entry];
    const char* rule = g_fault_rules;
    while (*rule && !fail) {
        const char* end = strchr(rule, ';');
        size_t len = end ? (size_t)(end - rule) : strlen(rule);
        if (len > 4 && strncmp(rule, "sql~", 4) == 0) {
            size_t needle_len = len - 4;
            if (sql && needle_len <= sql_length) {
                for (size_t i = 0; i + needle_len <= sql_length; ++i) {
                    if (memcmp(sql + i, rule + 4, needle_len) == 0) {
                        fail = 1;
                        break;
                    }
                }
            }
        } else {
            const char* at = memchr(rule, '@', len);
            if (at) {
                size_t name_len = (size_t)(at - rule);
                const char* name = g_entry_names[entry];
                if (strlen(name) == name_len && strncmp(rule, name, name_len) == 0) {
                    if (at[1] == '*')
                        fail = 1;
                    else if (strtoul(at + 1, NULL, 10) == call)
                        fail = 1;
                }
            }
        }
        rule = end ? end + 1 : rule + len;
    }
    pthread_mutex_unlock(&g_fault_lock);
    return fail;
}
#define FAULT(entry, sql, len)                                                                         \
    do {                                                                                               \
        if (fault_check((entry), (sql), (len)))                                                        \
            return QUERNA_E_INJECTED;                                                                  \
    } while (0)
#else
#define FAULT(entry, sql, len)                                                                         \
    do {                                                                                               \
    } while (0)
#endif

/* ------------------------------------------------------------------------------------------------ */
/* Statement helpers                                                                                 */

static void free_row_texts(QuernaStatement* s)
{
    for (int i = 0; i < s->text_count; ++i)
        free(s->texts[i]);
    s->text_count = 0;
}

static void finalize_kept(QuernaConnection* c)
{
    for (int i = 0; i < c->kept_count; ++i) {
        sqlite3_finalize(c->kept[i].stmt);
        free(c->kept[i].sql);
    }
    c->kept_count = 0;
    for (int i = 0; i < c->shape_count; ++i) {
        sqlite3_finalize(c->shapes[i].stmt);
        free(c->shapes[i].sql);
    }
    c->shape_count = 0;
}

/* Hands the statement's prepared SQLite statement to its connection's kept ones (a read statement of a
 * live connection), else finalizes it. Reset ends its read, so a kept statement holds no lock. */
static void drop_prepared(QuernaStatement* s)
{
    QuernaConnection* c = s->connection;
    if (s->stmt && s->sql && c && c->db && sqlite3_stmt_readonly(s->stmt)) {
        sqlite3_reset(s->stmt);
        sqlite3_clear_bindings(s->stmt);
        if (c->kept_count == QUERNA_KEPT_STATEMENTS) {
            --c->kept_count;
            sqlite3_finalize(c->kept[c->kept_count].stmt);
            free(c->kept[c->kept_count].sql);
        }
        memmove(c->kept + 1, c->kept, (size_t)c->kept_count * sizeof *c->kept);
        c->kept[0].stmt = s->stmt;
        c->kept[0].sql = s->sql;
        c->kept[0].length = s->sql_length;
        ++c->kept_count;
    } else {
        if (s->stmt)
            sqlite3_finalize(s->stmt);
        free(s->sql);
    }
    s->stmt = NULL;
    s->sql = NULL;
    s->sql_length = 0;
}

/* A kept statement prepared from exactly this text, taken off the kept list; NULL when there is none. */
static sqlite3_stmt* take_prepared(QuernaConnection* c, const char* sql, size_t length, char** key)
{
    for (int i = 0; i < c->kept_count; ++i) {
        if (c->kept[i].length != length || memcmp(c->kept[i].sql, sql, length) != 0)
            continue;
        sqlite3_stmt* stmt = c->kept[i].stmt;
        *key = c->kept[i].sql;
        --c->kept_count;
        memmove(c->kept + i, c->kept + i + 1, (size_t)(c->kept_count - i) * sizeof *c->kept);
        return stmt;
    }
    return NULL;
}

static void reset_statement(QuernaStatement* s)
{
    free_row_texts(s);
    drop_prepared(s);
    free(s->bindings);
    s->bindings = NULL;
    s->binding_count = 0;
    s->state = STMT_EMPTY;
    s->row_pending = 0;
    s->has_row = 0;
    s->done = 0;
}

static void unlink_statement(QuernaStatement* s)
{
    if (!s->connection)
        return;
    QuernaStatement** link = &s->connection->statements;
    while (*link && *link != s)
        link = &(*link)->next;
    if (*link)
        *link = s->next;
    s->next = NULL;
    s->connection = NULL;
}

/* Keeps a copy of a column text until the next fetch; NULL when out of memory. */
static const char* keep_text(QuernaStatement* s, const unsigned char* text, int bytes)
{
    if (s->text_count == s->text_capacity) {
        int capacity = s->text_capacity ? s->text_capacity * 2 : 4;
        char** grown = realloc(s->texts, (size_t)capacity * sizeof *grown);
        if (!grown)
            return NULL;
        s->texts = grown;
        s->text_capacity = capacity;
    }
    char* copy = malloc((size_t)bytes + 1);
    if (!copy)
        return NULL;
    if (bytes > 0)
        memcpy(copy, text, (size_t)bytes);
    copy[bytes] = '\0';
    s->texts[s->text_count++] = copy;
    return copy;
}

/* Stores column `index` (0-based) of the current row into `destination` as `kind`. */
/* Each sqlite3_column_* call takes the connection's mutex: a column costs one call (two for a text),
 * the type being asked only when the value leaves it open. */
static QUERNA_STATUS store_column(QuernaStatement* s, int index, uint32_t kind, void* destination)
{
    if (kind == QUERNA_COL_TEXT) {
        const char** out = (const char**)destination;
        /* No text: the column is NULL, or its text could not be made (out of memory). */
        const unsigned char* text = sqlite3_column_text(s->stmt, index);
        if (!text) {
            if (sqlite3_column_type(s->stmt, index) != SQLITE_NULL)
                return QUERNA_E_NO_MEMORY;
            *out = NULL;
            return QUERNA_S_OK;
        }
        int bytes = sqlite3_column_bytes(s->stmt, index);
        const char* copy = keep_text(s, text, bytes);
        if (!copy)
            return QUERNA_E_NO_MEMORY;
        *out = copy;
        return QUERNA_S_OK;
    }
    /* A NULL column reads as 0. */
    sqlite3_int64 value = sqlite3_column_int64(s->stmt, index);
    uint64_t bits = (uint64_t)value;
    switch (kind) {
    case QUERNA_COL_INT16: {
        uint16_t v = (uint16_t)bits;
        memcpy(destination, &v, sizeof v);
        break;
    }
    case QUERNA_COL_INT32: {
        uint32_t v = (uint32_t)bits;
        memcpy(destination, &v, sizeof v);
        break;
    }
    default:
        memcpy(destination, &bits, sizeof bits);
        break;
    }
    return QUERNA_S_OK;
}

static QUERNA_STATUS deliver_row(QuernaStatement* s)
{
    for (int i = 0; i < s->binding_count; ++i) {
        if (s->bindings[i].kind == 0)
            continue;
        QUERNA_STATUS st = store_column(s, i, s->bindings[i].kind, s->bindings[i].destination);
        if (st != QUERNA_S_OK)
            return st;
    }
    return QUERNA_S_OK;
}

static int valid_kind(uint32_t kind)
{
    return kind == QUERNA_COL_INT16 || kind == QUERNA_COL_INT32 || kind == QUERNA_COL_INT64 ||
           kind == QUERNA_COL_TEXT;
}

/* ------------------------------------------------------------------------------------------------ */
/* Connections                                                                                       */

static QUERNA_STATUS run_simple(sqlite3* db, const char* sql)
{
    int rc = sqlite3_exec(db, sql, NULL, NULL, NULL);
    return rc == SQLITE_OK ? QUERNA_S_OK : sqlite_status(sqlite3_extended_errcode(db));
}

static QUERNA_STATUS q_init_connection(uint32_t reserved, void** connection, uint32_t flags)
{
    (void)reserved;
    (void)flags;
    if (!connection)
        return QUERNA_E_INVALID_ARG;
    FAULT(E_INIT, NULL, 0);
    QuernaConnection* c = calloc(1, sizeof *c);
    if (!c)
        return QUERNA_E_NO_MEMORY;
    *connection = c;
    return QUERNA_S_OK;
}

static void close_connection(QuernaConnection* c)
{
    if (!c->db)
        return;
    if (!sqlite3_get_autocommit(c->db))
        sqlite3_exec(c->db, "ROLLBACK", NULL, NULL, NULL);
    /* Statements stay alive as objects but lose what they prepared on this database. */
    for (QuernaStatement* s = c->statements; s; s = s->next) {
        free_row_texts(s);
        if (s->stmt) {
            sqlite3_finalize(s->stmt);
            s->stmt = NULL;
        }
        free(s->sql);
        s->sql = NULL;
        s->sql_length = 0;
        s->state = STMT_EMPTY;
        s->row_pending = s->has_row = s->done = 0;
    }
    finalize_kept(c);
    sqlite3_close_v2(c->db);
    c->db = NULL;
}

static QUERNA_STATUS q_release_connection(void** connection)
{
    if (!connection)
        return QUERNA_E_INVALID_ARG;
    QuernaConnection* c = (QuernaConnection*)*connection;
    if (!c)
        return QUERNA_S_OK;
    close_connection(c);
    while (c->statements)
        unlink_statement(c->statements);
    free(c);
    *connection = NULL;
    return QUERNA_S_OK;
}

static QUERNA_STATUS q_connect(void* connection, const char* path, const char* user, const char* password,
                               uint32_t flag)
{
    (void)user;
    (void)password;
    QuernaConnection* c = (QuernaConnection*)connection;
    if (!c || !path || !*path)
        return QUERNA_E_INVALID_ARG;
    if (c->db)
        return QUERNA_E_WRONG_STATE;
    FAULT(E_CONNECT, NULL, 0);
    int open_flags = SQLITE_OPEN_READWRITE;
    if ((flag & QUERNA_CONNECT_EXISTING) == 0)
        open_flags |= SQLITE_OPEN_CREATE;
    /* SQLite's multi-thread mode for this connection: no mutex taken around each of its calls, which
     * a read of a few rows pays dozens of times. Other connections keep the library's default. */
    if (flag & QUERNA_CONNECT_ONE_THREAD)
        open_flags |= SQLITE_OPEN_NOMUTEX;
    sqlite3* db = NULL;
    int rc = sqlite3_open_v2(path, &db, open_flags, NULL);
    if (rc != SQLITE_OK) {
        QUERNA_STATUS st = sqlite_status(db ? sqlite3_extended_errcode(db) : rc);
        sqlite3_close_v2(db);
        return st;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, QUERNA_BUSY_TIMEOUT_MS);
    /* Rollback journal only. A file that is no database at all is refused here; a busy database keeps
     * its journal mode for now (it is a rollback journal unless someone else chose WAL). */
    rc = sqlite3_exec(db, "PRAGMA journal_mode=DELETE", NULL, NULL, NULL);
    if (rc != SQLITE_OK && (rc & 0xFF) == SQLITE_NOTADB) {
        QUERNA_STATUS st = sqlite_status(sqlite3_extended_errcode(db));
        sqlite3_close_v2(db);
        return st;
    }
    c->db = db;
    return QUERNA_S_OK;
}

static QUERNA_STATUS q_disconnect(void* connection)
{
    QuernaConnection* c = (QuernaConnection*)connection;
    if (!c)
        return QUERNA_E_INVALID_ARG;
    if (!c->db)
        return QUERNA_E_WRONG_STATE;
    FAULT(E_DISCONNECT, NULL, 0);
    close_connection(c);
    return QUERNA_S_OK;
}

/* ------------------------------------------------------------------------------------------------ */
/* Single-row INSERT texts                                                                           */

/* One value of an INSERT text: an integer, or a text literal between its quotes (doubled quotes still
 * doubled). */
typedef struct InsertValue {
    int is_text;
    sqlite3_int64 number;
    const char* text; /* inside the quotes */
    size_t text_length;
} InsertValue;

typedef struct InsertText {
    char shape[QUERNA_INSERT_MAX_TEXT]; /* the text with every value replaced by "?" */
    size_t shape_length;
    InsertValue values[QUERNA_INSERT_VALUES];
    int value_count;
} InsertText;

static int is_blank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f';
}

static int is_word_start(char ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_';
}

static int is_word_char(char ch)
{
    return is_word_start(ch) || (ch >= '0' && ch <= '9');
}

/* Reads the plain name at *at (letters, digits, '_'; no quotes); 0 when there is none. */
static int read_word(const char** at, const char* end, const char** word, size_t* length)
{
    const char* p = *at;
    if (p >= end || !is_word_start(*p))
        return 0;
    while (p < end && is_word_char(*p))
        ++p;
    *word = *at;
    *length = (size_t)(p - *at);
    *at = p;
    return 1;
}

static int read_keyword(const char** at, const char* end, const char* keyword)
{
    const char* word;
    size_t length;
    const char* p = *at;
    if (!read_word(&p, end, &word, &length) || length != strlen(keyword) || sqlite3_strnicmp(word, keyword, (int)length))
        return 0;
    *at = p;
    return 1;
}

static void skip_blanks(const char** at, const char* end)
{
    while (*at < end && is_blank(**at))
        ++*at;
}

static int read_char(const char** at, const char* end, char ch)
{
    skip_blanks(at, end);
    if (*at >= end || **at != ch)
        return 0;
    ++*at;
    return 1;
}

/* Reads one value: an integer of at most 18 digits (a '-' straight before it), a text literal, or NULL
 * (which stays in the shape). Anything else (real numbers, blobs, names, expressions) is refused. */
static int read_value(const char** at, const char* end, InsertText* out, const char** value_start)
{
    skip_blanks(at, end);
    const char* p = *at;
    *value_start = p;
    if (p < end && *p == '\'') {
        const char* text = ++p;
        for (;;) {
            if (p >= end || *p == '\0')
                return 0;
            if (*p == '\'') {
                if (p + 1 < end && p[1] == '\'') {
                    p += 2;
                    continue;
                }
                break;
            }
            ++p;
        }
        InsertValue* v = &out->values[out->value_count];
        v->is_text = 1;
        v->text = text;
        v->text_length = (size_t)(p - text);
        *at = p + 1;
        return 2;
    }
    if (read_keyword(&p, end, "NULL")) {
        *at = p;
        return 1;
    }
    int negative = 0;
    if (p < end && *p == '-') {
        negative = 1;
        ++p;
    }
    sqlite3_int64 number = 0;
    int digits = 0;
    while (p < end && *p >= '0' && *p <= '9') {
        if (++digits > 18)
            return 0;
        number = number * 10 + (*p - '0');
        ++p;
    }
    /* The number must end there: "1.5", "1e3", "0x10" or "12abc" are no plain integers. */
    if (digits == 0 || (p < end && (is_word_char(*p) || *p == '.')))
        return 0;
    InsertValue* v = &out->values[out->value_count];
    v->is_text = 0;
    v->number = negative ? -number : number;
    *at = p;
    return 2;
}

/* Whether the whole text is INSERT [OR word] INTO name [(name, ...)] VALUES(value, ...) [;], nothing
 * else around it but blanks; fills its shape and values. */
static int read_insert(const char* sql, size_t length, InsertText* out)
{
    if (length >= QUERNA_INSERT_MAX_TEXT)
        return 0;
    const char* at = sql;
    const char* end = sql + length;
    const char* word;
    size_t word_length;
    skip_blanks(&at, end);
    if (!read_keyword(&at, end, "INSERT"))
        return 0;
    skip_blanks(&at, end);
    if (read_keyword(&at, end, "OR")) {
        skip_blanks(&at, end);
        if (!read_word(&at, end, &word, &word_length))
            return 0;
        skip_blanks(&at, end);
    }
    if (!read_keyword(&at, end, "INTO"))
        return 0;
    skip_blanks(&at, end);
    if (!read_word(&at, end, &word, &word_length))
        return 0;
    if (read_char(&at, end, '(')) {
        do {
            skip_blanks(&at, end);
            if (!read_word(&at, end, &word, &word_length))
                return 0;
        } while (read_char(&at, end, ','));
        if (!read_char(&at, end, ')'))
            return 0;
    }
    skip_blanks(&at, end);
    if (!read_keyword(&at, end, "VALUES") || !read_char(&at, end, '('))
        return 0;
    /* The shape: the text as it is, each value read as a number or text replaced by "?". */
    const char* copied = sql;
    out->shape_length = 0;
    out->value_count = 0;
    do {
        if (out->value_count == QUERNA_INSERT_VALUES)
            return 0;
        const char* value_start;
        int kind = read_value(&at, end, out, &value_start);
        if (kind == 0)
            return 0;
        if (kind == 2) {
            size_t before = (size_t)(value_start - copied);
            memcpy(out->shape + out->shape_length, copied, before);
            out->shape_length += before;
            out->shape[out->shape_length++] = '?';
            copied = at;
            ++out->value_count;
        }
    } while (read_char(&at, end, ','));
    if (!read_char(&at, end, ')'))
        return 0;
    const char* close = at;
    read_char(&at, end, ';');
    skip_blanks(&at, end);
    if (at != end || out->value_count == 0)
        return 0;
    /* The rest of the text up to its closing parenthesis (the blanks and ';' after it left out). */
    memcpy(out->shape + out->shape_length, copied, (size_t)(close - copied));
    out->shape_length += (size_t)(close - copied);
    return 1;
}

/* The connection's compiled statement of this shape, compiled now if it has none; NULL when SQLite
 * refuses the shape (the caller then runs the text itself). */
static sqlite3_stmt* insert_statement(QuernaConnection* c, const InsertText* insert)
{
    for (int i = 0; i < c->shape_count; ++i) {
        if (c->shapes[i].length != insert->shape_length ||
            memcmp(c->shapes[i].sql, insert->shape, insert->shape_length) != 0)
            continue;
        KeptStatement found = c->shapes[i];
        memmove(c->shapes + 1, c->shapes, (size_t)i * sizeof *c->shapes);
        c->shapes[0] = found;
        return found.stmt;
    }
    sqlite3_stmt* stmt = NULL;
    const char* tail = NULL;
    if (sqlite3_prepare_v2(c->db, insert->shape, (int)insert->shape_length, &stmt, &tail) != SQLITE_OK || !stmt)
        return NULL;
    char* key = malloc(insert->shape_length);
    if (tail != insert->shape + insert->shape_length || sqlite3_bind_parameter_count(stmt) != insert->value_count ||
        sqlite3_stmt_readonly(stmt) || !key) {
        sqlite3_finalize(stmt);
        free(key);
        return NULL;
    }
    memcpy(key, insert->shape, insert->shape_length);
    if (c->shape_count == QUERNA_INSERT_SHAPES) {
        --c->shape_count;
        sqlite3_finalize(c->shapes[c->shape_count].stmt);
        free(c->shapes[c->shape_count].sql);
    }
    memmove(c->shapes + 1, c->shapes, (size_t)c->shape_count * sizeof *c->shapes);
    c->shapes[0].stmt = stmt;
    c->shapes[0].sql = key;
    c->shapes[0].length = insert->shape_length;
    ++c->shape_count;
    return stmt;
}

static void forget_insert_statement(QuernaConnection* c, sqlite3_stmt* stmt)
{
    for (int i = 0; i < c->shape_count; ++i) {
        if (c->shapes[i].stmt != stmt)
            continue;
        sqlite3_finalize(stmt);
        free(c->shapes[i].sql);
        --c->shape_count;
        memmove(c->shapes + i, c->shapes + i + 1, (size_t)(c->shape_count - i) * sizeof *c->shapes);
        return;
    }
}

/* Runs a single-row INSERT text through its shape's compiled statement. Answers 0 with *status set when
 * it ran (or failed running), 1 when the text must take the ordinary path (not such an INSERT, or its
 * shape does not compile), before anything was written. */
static int execute_insert(QuernaConnection* c, const char* sql, size_t length, QUERNA_STATUS* status)
{
    InsertText insert;
    if (!read_insert(sql, length, &insert))
        return 1;
    /* The connection's own mutex (none for a one-thread connection) keeps the shapes to one caller. */
    sqlite3_mutex* mutex = sqlite3_db_mutex(c->db);
    sqlite3_mutex_enter(mutex);
    sqlite3_stmt* stmt = insert_statement(c, &insert);
    if (!stmt) {
        sqlite3_mutex_leave(mutex);
        return 1;
    }
    /* Text values without their doubled quotes, laid one after the other (never longer than the text). */
    char texts[QUERNA_INSERT_MAX_TEXT];
    size_t used = 0;
    int rc = SQLITE_OK;
    for (int i = 0; i < insert.value_count && rc == SQLITE_OK; ++i) {
        const InsertValue* v = &insert.values[i];
        if (!v->is_text) {
            rc = sqlite3_bind_int64(stmt, i + 1, v->number);
            continue;
        }
        char* text = texts + used;
        size_t n = 0;
        for (size_t k = 0; k < v->text_length; ++k) {
            text[n++] = v->text[k];
            if (v->text[k] == '\'')
                ++k; /* the second of the doubled pair */
        }
        used += n;
        rc = sqlite3_bind_text(stmt, i + 1, text, (int)n, SQLITE_STATIC);
    }
    if (rc != SQLITE_OK) {
        sqlite3_clear_bindings(stmt);
        sqlite3_mutex_leave(mutex);
        return 1;
    }
    do {
        rc = sqlite3_step(stmt);
    } while (rc == SQLITE_ROW);
    *status = rc == SQLITE_DONE ? QUERNA_S_OK : sqlite_status(sqlite3_extended_errcode(c->db));
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    /* A failed shape is compiled afresh next time, as the ordinary path compiles every text. */
    if (rc != SQLITE_DONE)
        forget_insert_statement(c, stmt);
    sqlite3_mutex_leave(mutex);
    return 0;
}

/* Runs every statement of the text, within `length` bytes. */
static QUERNA_STATUS q_execute(void* connection, const char* sql, size_t length)
{
    QuernaConnection* c = (QuernaConnection*)connection;
    if (!c || !sql)
        return QUERNA_E_INVALID_ARG;
    if (!c->db)
        return QUERNA_E_WRONG_STATE;
    FAULT(E_EXECUTE, sql, length);
    if (length > (size_t)0x7FFFFFFF)
        return QUERNA_E_INVALID_ARG;
    QUERNA_STATUS inserted;
    if (execute_insert(c, sql, length, &inserted) == 0)
        return inserted;
    const char* cursor = sql;
    const char* end = sql + length;
    while (cursor < end) {
        sqlite3_stmt* stmt = NULL;
        const char* tail = NULL;
        int rc = sqlite3_prepare_v2(c->db, cursor, (int)(end - cursor), &stmt, &tail);
        if (rc != SQLITE_OK)
            return sqlite_status(sqlite3_extended_errcode(c->db));
        if (!stmt) /* only blanks or a comment left */
            break;
        do {
            rc = sqlite3_step(stmt);
        } while (rc == SQLITE_ROW);
        if (rc != SQLITE_DONE) {
            QUERNA_STATUS st = sqlite_status(sqlite3_extended_errcode(c->db));
            sqlite3_finalize(stmt);
            return st;
        }
        sqlite3_finalize(stmt);
        if (!tail || tail <= cursor)
            break;
        cursor = tail;
    }
    return QUERNA_S_OK;
}

static QUERNA_STATUS q_begin(void* connection)
{
    QuernaConnection* c = (QuernaConnection*)connection;
    if (!c)
        return QUERNA_E_INVALID_ARG;
    if (!c->db)
        return QUERNA_E_WRONG_STATE;
    FAULT(E_BEGIN, NULL, 0);
    /* Take the write lock at once: a deferred transaction that later upgrades can deadlock against
     * another writer without the busy timeout ever helping. */
    return run_simple(c->db, "BEGIN IMMEDIATE");
}

static QUERNA_STATUS q_rollback(void* connection)
{
    QuernaConnection* c = (QuernaConnection*)connection;
    if (!c)
        return QUERNA_E_INVALID_ARG;
    if (!c->db || sqlite3_get_autocommit(c->db))
        return QUERNA_E_WRONG_STATE;
    FAULT(E_ROLLBACK, NULL, 0);
    return run_simple(c->db, "ROLLBACK");
}

static QUERNA_STATUS q_commit(void* connection)
{
    QuernaConnection* c = (QuernaConnection*)connection;
    if (!c)
        return QUERNA_E_INVALID_ARG;
    if (!c->db || sqlite3_get_autocommit(c->db))
        return QUERNA_E_WRONG_STATE;
    FAULT(E_COMMIT, NULL, 0);
    return run_simple(c->db, "COMMIT");
}

/* ------------------------------------------------------------------------------------------------ */
/* Statements                                                                                        */

static QUERNA_STATUS q_create_stmt(void* connection, void** statement)
{
    QuernaConnection* c = (QuernaConnection*)connection;
    if (!c || !statement)
        return QUERNA_E_INVALID_ARG;
    if (!c->db)
        return QUERNA_E_WRONG_STATE;
    FAULT(E_CREATE_STMT, NULL, 0);
    QuernaStatement* s = calloc(1, sizeof *s);
    if (!s)
        return QUERNA_E_NO_MEMORY;
    s->connection = c;
    s->next = c->statements;
    c->statements = s;
    *statement = s;
    return QUERNA_S_OK;
}

static QUERNA_STATUS q_release_stmt(void** statement)
{
    if (!statement)
        return QUERNA_E_INVALID_ARG;
    QuernaStatement* s = (QuernaStatement*)*statement;
    if (!s)
        return QUERNA_S_OK;
    reset_statement(s);
    unlink_statement(s);
    free(s->texts);
    free(s);
    *statement = NULL;
    return QUERNA_S_OK;
}

/* Prepares the first statement of the text (within `length` bytes); the rest of the text is ignored. */
static QUERNA_STATUS q_prepare_stmt(void* statement, const char* sql, size_t length)
{
    QuernaStatement* s = (QuernaStatement*)statement;
    if (!s || !sql)
        return QUERNA_E_INVALID_ARG;
    if (!s->connection || !s->connection->db)
        return QUERNA_E_WRONG_STATE;
    FAULT(E_PREPARE, sql, length);
    if (length > (size_t)0x7FFFFFFF)
        return QUERNA_E_INVALID_ARG;
    /* The text this statement holds already (a row writer preparing its text for every row): started
     * over and unbound, as a new compilation would be, without compiling it again. */
    if (s->stmt && s->sql && s->sql_length == length && memcmp(s->sql, sql, length) == 0) {
        free_row_texts(s);
        sqlite3_reset(s->stmt);
        sqlite3_clear_bindings(s->stmt);
        if (s->bindings)
            memset(s->bindings, 0, (size_t)s->binding_count * sizeof *s->bindings);
        s->row_pending = s->has_row = s->done = 0;
        s->state = STMT_PREPARED;
        return QUERNA_S_OK;
    }
    reset_statement(s);
    sqlite3* db = s->connection->db;
    s->stmt = take_prepared(s->connection, sql, length, &s->sql);
    if (s->stmt) {
        s->sql_length = length;
    } else {
        int rc = sqlite3_prepare_v2(db, sql, (int)length, &s->stmt, NULL);
        if (rc != SQLITE_OK) {
            s->stmt = NULL;
            return sqlite_status(sqlite3_extended_errcode(db));
        }
        if (!s->stmt)
            return QUERNA_E_EMPTY_SQL;
        /* The text is kept as the key under which the statement may be kept after its release. */
        s->sql = malloc(length ? length : 1);
        if (s->sql) {
            memcpy(s->sql, sql, length);
            s->sql_length = length;
        }
    }
    int columns = sqlite3_column_count(s->stmt);
    if (columns > 0) {
        s->bindings = calloc((size_t)columns, sizeof *s->bindings);
        if (!s->bindings) {
            reset_statement(s);
            return QUERNA_E_NO_MEMORY;
        }
        s->binding_count = columns;
    }
    s->state = STMT_PREPARED;
    return QUERNA_S_OK;
}

/* Steps once: the first row (if any) waits, undelivered, for the first fetch. */
static QUERNA_STATUS q_run_stmt(void* statement)
{
    QuernaStatement* s = (QuernaStatement*)statement;
    if (!s)
        return QUERNA_E_INVALID_ARG;
    if (s->state == STMT_EMPTY || !s->stmt)
        return QUERNA_E_WRONG_STATE;
#ifdef QUERNA_FAULT_INJECTION
    {
        char* expanded = sqlite3_expanded_sql(s->stmt);
        const int fail = fault_check(E_RUN, expanded, expanded ? strlen(expanded) : 0);
        sqlite3_free(expanded);
        if (fail)
            return QUERNA_E_INJECTED;
    }
#endif
    free_row_texts(s);
    sqlite3_reset(s->stmt);
    s->row_pending = s->has_row = s->done = 0;
    int rc = sqlite3_step(s->stmt);
    if (rc == SQLITE_ROW) {
        s->row_pending = 1;
        s->has_row = 1;
    } else if (rc == SQLITE_DONE) {
        s->done = 1;
    } else {
        QUERNA_STATUS st = sqlite_status(sqlite3_extended_errcode(s->connection->db));
        sqlite3_reset(s->stmt);
        s->state = STMT_PREPARED;
        return st;
    }
    s->state = STMT_RAN;
    return QUERNA_S_OK;
}

static QUERNA_STATUS q_bind_result_col(void* statement, uint32_t column, uint32_t kind, uint32_t reserved,
                                       void* destination)
{
    (void)reserved;
    QuernaStatement* s = (QuernaStatement*)statement;
    if (!s || !destination || !valid_kind(kind))
        return QUERNA_E_INVALID_ARG;
    if (s->state == STMT_EMPTY)
        return QUERNA_E_WRONG_STATE;
    if (column < 1 || column > (uint32_t)s->binding_count)
        return QUERNA_E_INVALID_ARG;
    FAULT(E_BIND, NULL, 0);
    s->bindings[column - 1].kind = kind;
    s->bindings[column - 1].destination = destination;
    return QUERNA_S_OK;
}

static QUERNA_STATUS q_bind_param(void* statement, uint32_t index, uint32_t kind, uint32_t reserved,
                                  const void* value)
{
    (void)reserved;
    QuernaStatement* s = (QuernaStatement*)statement;
    if (!s || !valid_kind(kind))
        return QUERNA_E_INVALID_ARG;
    if (s->state == STMT_EMPTY || !s->stmt)
        return QUERNA_E_WRONG_STATE;
    if (index < 1 || index > (uint32_t)sqlite3_bind_parameter_count(s->stmt))
        return QUERNA_E_INVALID_ARG;
    FAULT(E_BIND_PARAM, NULL, 0);
    if (s->state == STMT_RAN) {
        free_row_texts(s);
        sqlite3_reset(s->stmt);
        s->row_pending = s->has_row = s->done = 0;
        s->state = STMT_PREPARED;
    }
    int rc;
    if (!value) {
        rc = sqlite3_bind_null(s->stmt, (int)index);
    } else if (kind == QUERNA_COL_TEXT) {
        rc = sqlite3_bind_text(s->stmt, (int)index, (const char*)value, -1, SQLITE_TRANSIENT);
    } else {
        sqlite3_int64 number;
        if (kind == QUERNA_COL_INT16) {
            int16_t v;
            memcpy(&v, value, sizeof v);
            number = v;
        } else if (kind == QUERNA_COL_INT32) {
            int32_t v;
            memcpy(&v, value, sizeof v);
            number = v;
        } else {
            int64_t v;
            memcpy(&v, value, sizeof v);
            number = v;
        }
        rc = sqlite3_bind_int64(s->stmt, (int)index, number);
    }
    return rc == SQLITE_OK ? QUERNA_S_OK : sqlite_status(rc);
}

static QUERNA_STATUS fetch(QuernaStatement* s)
{
    if (s->state != STMT_RAN)
        return QUERNA_E_WRONG_STATE;
    if (s->row_pending) {
        s->row_pending = 0;
        return deliver_row(s);
    }
    if (s->done)
        return QUERNA_S_NO_MORE_ROWS;
    free_row_texts(s);
    int rc = sqlite3_step(s->stmt);
    if (rc == SQLITE_ROW) {
        s->has_row = 1;
        return deliver_row(s);
    }
    s->has_row = 0;
    if (rc == SQLITE_DONE) {
        s->done = 1;
        return QUERNA_S_NO_MORE_ROWS;
    }
    /* A failed step ends the scan; a new run starts it again. */
    s->done = 1;
    return sqlite_status(sqlite3_extended_errcode(s->connection->db));
}

static QUERNA_STATUS q_prefetch_stmt(void* statement)
{
    QuernaStatement* s = (QuernaStatement*)statement;
    if (!s)
        return QUERNA_E_INVALID_ARG;
    FAULT(E_FETCH, NULL, 0);
    return fetch(s);
}

static QUERNA_STATUS q_fetch_stmt(void* statement)
{
    QuernaStatement* s = (QuernaStatement*)statement;
    if (!s)
        return QUERNA_E_INVALID_ARG;
    FAULT(E_FETCH_NEXT, NULL, 0);
    return fetch(s);
}

/* Reads one column of the current row (the row that run or the last fetch stepped onto). */
static QUERNA_STATUS q_get_column(void* statement, uint32_t column, uint32_t kind, uint32_t reserved,
                                  void* destination)
{
    (void)reserved;
    QuernaStatement* s = (QuernaStatement*)statement;
    if (!s || !destination || !valid_kind(kind))
        return QUERNA_E_INVALID_ARG;
    if (s->state != STMT_RAN || !s->has_row)
        return QUERNA_E_WRONG_STATE;
    if (column < 1 || column > (uint32_t)s->binding_count)
        return QUERNA_E_INVALID_ARG;
    FAULT(E_READ_COLUMN, NULL, 0);
    return store_column(s, (int)column - 1, kind, destination);
}

/* ------------------------------------------------------------------------------------------------ */
/* Entry point                                                                                       */

QUERNA_EXPORT QUERNA_STATUS GetQUERNAInterface_SQLITE(TQUERNASO_WORKING_FN* table, uint32_t version,
                                                      uint32_t flags)
{
    if (!table)
        return QUERNA_E_INVALID_ARG;
    if (table->wSize != QUERNA_WORKING_FN_SIZE)
        return QUERNA_E_TABLE_SIZE;
    if (version != QUERNA_INTERFACE_VERSION || flags != 0)
        return QUERNA_E_VERSION;
    FAULT(E_ENTRY, NULL, 0);
    table->pfInitConnection = q_init_connection;
    table->pfReleaseConnection = q_release_connection;
    table->pfConnect = q_connect;
    table->pfDisconnect = q_disconnect;
    table->pfExecute = q_execute;
    table->pfCreateStmt = q_create_stmt;
    table->pfPrepareStmt = q_prepare_stmt;
    table->pfRunStmt = q_run_stmt;
    table->pfBindParam = q_bind_param;
    table->pfReleaseStmt = q_release_stmt;
    table->pfBindResultCol = q_bind_result_col;
    table->pfPreFetchStmt = q_prefetch_stmt;
    table->pfFetchStmt = q_fetch_stmt;
    table->pfGetColumn = q_get_column;
    table->pfBeginTrans = q_begin;
    table->pfRollback = q_rollback;
    table->pfCommit = q_commit;
    return QUERNA_S_OK;
}
