#include "engine/store/SqliteStore.h"

#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/FallbackStore.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS progress (key TEXT PRIMARY KEY, value INTEGER NOT NULL)";

std::string Quoted(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Runs one statement and hands back its rows' first column as text.
int Query(sqlite3* db, const char* sql, std::vector<std::string>* rows) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (rows) rows->push_back(ColumnText(stmt, 0));
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The first problem quick_check found, on one line and short enough for the log.
std::string FirstFinding(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) {
        std::size_t start = 0;
        while (start < row.size()) {
            std::size_t end = row.find('\n', start);
            if (end == std::string::npos) end = row.size();
            std::string_view line(row.data() + start, end - start);
            start = end + 1;
            if (line.empty() || line.substr(0, 3) == "***") continue;  // "*** in database main ***"
            text = line;
            break;
        }
        if (!text.empty()) break;
    }
    if (text.empty()) return "no details";
    if (text.size() > 160) text = text.substr(0, 157) + "...";
    return text;
}

enum class Opened { Ok, NotAStore, Failed };

// What SQLite says when the bytes themselves are bad, as opposed to the file being out of reach.
bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// Whether the file's only table of ours has the shape this store writes: key TEXT primary key,
// value INTEGER NOT NULL. An empty database is ours to fill.
Opened CheckShape(sqlite3* db, std::string* reason) {
    std::vector<std::string> count;
    int rc = Query(db, "SELECT count(*) FROM sqlite_master", &count);
    if (rc != SQLITE_OK) {
        *reason = sqlite3_errmsg(db);
        return IsDamage(rc) ? Opened::NotAStore : Opened::Failed;
    }
    if (!count.empty() && count[0] == "0") return Opened::Ok;

    sqlite3_stmt* stmt = nullptr;
    rc =
        sqlite3_prepare_v2(db, "SELECT name, upper(type), \"notnull\", pk FROM pragma_table_info('progress')",
                           -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        *reason = sqlite3_errmsg(db);
        return IsDamage(rc) ? Opened::NotAStore : Opened::Failed;
    }
    bool keyOk = false, valueOk = false;
    int columns = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        ++columns;
        std::string name = ColumnText(stmt, 0);
        std::string type = ColumnText(stmt, 1);
        bool notNull = sqlite3_column_int(stmt, 2) != 0;
        int pk = sqlite3_column_int(stmt, 3);
        if (name == "key" && type == "TEXT" && pk == 1) keyOk = true;
        if (name == "value" && type == "INTEGER" && notNull && pk == 0) valueOk = true;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        *reason = sqlite3_errmsg(db);
        return IsDamage(rc) ? Opened::NotAStore : Opened::Failed;
    }
    if (columns == 0) {
        *reason = "it is a database without a progress table";
        return Opened::NotAStore;
    }
    if (columns != 2 || !keyOk || !valueOk) {
        *reason = "its progress table is not (key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
        return Opened::NotAStore;
    }
    return Opened::Ok;
}

// A key -> value row of the table, as read back from a file.
using Rows = std::vector<std::pair<std::string, std::int32_t>>;

// Every row of the progress table that can still be read: a pass in the table's order, then one
// backwards that reaches the rows behind a damaged page. The first value read for a key wins;
// values that are not 32-bit whole numbers are left behind. False when the table could not be
// read at all.
bool ReadRows(sqlite3* db, Rows& rows) {
    std::unordered_set<std::string> seen;
    bool readable = false;
    for (const char* sql : {"SELECT key, value FROM progress ORDER BY rowid",
                            "SELECT key, value FROM progress ORDER BY rowid DESC"}) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            continue;
        }
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT || sqlite3_column_type(stmt, 1) != SQLITE_INTEGER)
                continue;
            const sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
            if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
                continue;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            std::string key(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
            if (seen.insert(key).second) rows.emplace_back(std::move(key), static_cast<std::int32_t>(v));
        }
        readable = readable || rc == SQLITE_DONE;
        sqlite3_finalize(stmt);
    }
    return readable;
}

// Opens `path` and makes it ready for use: checked, in WAL mode, table present. On anything but
// Ok the connection is closed and `reason` says why; for a damaged file `salvage` (if given) gets
// the rows that could still be read from it first.
Opened OpenChecked(const std::string& path, int busyTimeoutMs, sqlite3** out, std::string* reason,
                   Rows* salvage) {
    *out = nullptr;
    sqlite3* db = nullptr;
    // One connection, used from the main thread only: no mutex needed.
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](Opened why, std::string text) {
        *reason = std::move(text);
        sqlite3_close(db);
        return why;
    };
    if (rc != SQLITE_OK) return fail(Opened::Failed, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    // Another program reading the file (a backup, the sqlite3 shell) holds it for a moment: wait
    // that long rather than give up at once.
    sqlite3_busy_timeout(db, busyTimeoutMs);
    // Until the file is known to be ours, closing must not fold its log into it or delete the
    // log: a file that gets moved aside goes exactly as the player had it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The game holds its file alone: the lock is taken once and kept, so a read or write costs
    // no file-lock calls, and a second copy of the game cannot interleave its coins with ours.
    rc = Query(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr);
    if (rc != SQLITE_OK) return fail(Opened::Failed, sqlite3_errmsg(db));

    // The file is small, so a full structural check at start-up costs little and finds a torn
    // or truncated file before the game reads half its progress from it.
    std::vector<std::string> check;
    rc = Query(db, "PRAGMA quick_check", &check);
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return fail(Opened::Failed, "it is in use by another program or copy of the game");
    if (rc != SQLITE_OK) {
        if (!IsDamage(rc)) return fail(Opened::Failed, sqlite3_errmsg(db));
        if (salvage) ReadRows(db, *salvage);
        return fail(Opened::NotAStore, sqlite3_errmsg(db));
    }
    if (check.size() != 1 || check[0] != "ok") {
        if (salvage) ReadRows(db, *salvage);
        return fail(Opened::NotAStore, "damaged: " + FirstFinding(check));
    }

    Opened shape = CheckShape(db, reason);
    if (shape != Opened::Ok) return fail(shape, *reason);

    if (sqlite3_db_readonly(db, "main") == 1) return fail(Opened::Failed, "the file is read-only");
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    std::vector<std::string> mode;
    rc = Query(db, "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK) return fail(Opened::Failed, sqlite3_errmsg(db));
    if (mode.empty() || mode[0] != "wal") return fail(Opened::Failed, "cannot switch to write-ahead logging");
    // NORMAL: a commit is in the write-ahead log, in the operating system's hands, before the
    // call returns, and the log is synced to the disk at each checkpoint. A killed or crashed
    // process therefore loses nothing it was told was saved; a power cut or a crash of the
    // whole system may lose the commits since the last checkpoint (the last moments of play),
    // never the file's consistency. A full sync on every commit would cost each write an fsync.
    rc = Query(db, "PRAGMA synchronous=NORMAL", nullptr);
    if (rc == SQLITE_OK) rc = Query(db, kCreateTable, nullptr);
    if (rc != SQLITE_OK) return fail(Opened::Failed, sqlite3_errmsg(db));
    *out = db;
    return Opened::Ok;
}

// Reads what a file holds without opening it as the store: read-only, sharing it with whoever
// holds it, never waiting. False when the table could not be read (the file is locked by a
// writer or is not a store); a file that does not exist holds nothing, which is known.
bool ReadFileRows(const std::string& path, Rows& rows, bool shareable) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return !ec;
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_NOMUTEX | (shareable ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // A moved-aside file is ours alone: holding it exclusively reads its log without a shared
    // index file beside it.
    if (!shareable) Query(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr);
    const bool readable = ReadRows(db, rows);
    sqlite3_close(db);
    return readable;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// SQLite finds a database's journal by its name, so each companion follows the file: a stale
// journal left beside the fresh store would be replayed into it. They move before the file, the
// write-ahead log first: a kill half-way then leaves the player's file without its log, never a
// log beside a file it does not belong to, and the next start finishes the move.
constexpr const char* kCompanions[] = {"-wal", "-journal", "-shm"};

bool AnyExists(const std::string& base) {
    std::error_code ec;
    if (fs::exists(base, ec)) return true;
    for (const char* c : kCompanions)
        if (fs::exists(base + c, ec)) return true;
    return false;
}

// Moves `path` and what companions it has to `target`, companions first. Empty when all moved;
// else what went wrong.
std::string MoveTo(const std::string& path, const std::string& target) {
    std::error_code ec;
    for (const char* c : kCompanions) {
        if (!fs::exists(path + c, ec)) continue;
        fs::rename(path + c, target + c, ec);
        if (ec) return "could not move " + path + c + " to " + target + c + ": " + ec.message();
    }
    fs::rename(path, target, ec);
    if (ec) return "could not move it to " + target + ": " + ec.message();
    return "";
}

// Moves `path` and its companions to a name no earlier moved-aside file has; empty on failure.
std::string MoveAside(const std::string& path, std::string* error) {
    const std::string base = path + ".corrupt-" + Timestamp();
    std::string target = base;
    for (int n = 2; AnyExists(target); ++n) target = base + "-" + std::to_string(n);
    *error = MoveTo(path, target);
    return error->empty() ? target : "";
}

// A move aside that a kill cut short: a moved companion whose file stayed behind at `path`.
// Returns the name the file was going to, or empty when there is none.
std::string InterruptedMove(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return "";
    const fs::path file(path);
    const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const std::string prefix = file.filename().string() + ".corrupt-";
    std::string found;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        for (const char* c : kCompanions) {
            const std::string suffix = c;
            if (name.size() <= suffix.size() ||
                name.compare(name.size() - suffix.size(), suffix.size(), suffix))
                continue;
            const std::string main = (dir / name.substr(0, name.size() - suffix.size())).string();
            if (!fs::exists(main, ec) && main > found) found = main;
        }
    }
    return found;
}

std::string ValuesRead(std::size_t n) {
    return n == 1 ? "the 1 value" : "the " + std::to_string(n) + " values";
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, int busyTimeoutMs) {
    std::vector<LogLine> messages;
    std::unique_ptr<SqliteStore> store = Attempt(path, busyTimeoutMs, messages);
    for (const LogLine& m : messages) Log::Write(m.level, m.text);
    return store;
}

std::unique_ptr<SqliteStore> SqliteStore::Attempt(const std::string& path, int busyTimeoutMs,
                                                  std::vector<LogLine>& messages) {
    const std::string lost = "; progress will not be saved while it cannot be opened";
    auto error = [&](std::string text) {
        messages.push_back({LogLevel::Error, "progress store: " + std::move(text)});
        return nullptr;
    };
    if (path.empty()) return error("no file to open" + lost);
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) {
        fs::create_directories(parent, ec);
        if (ec)
            return error("cannot create the folder " + parent.string() + " for " + path + " (" +
                         ec.message() + ")" + lost);
    }

    Rows salvage;
    // A move aside that a kill cut short is finished first: the file joins its companions.
    if (const std::string target = InterruptedMove(path); !target.empty()) {
        std::string why = MoveTo(path, target);
        if (!why.empty())
            return error(path + " was being moved aside as damaged and still cannot be (" + why + ")" + lost);
        ReadFileRows(target, salvage, false);
        messages.push_back(
            {LogLevel::Error, "progress store: finished moving the damaged " + path + " aside to " + target +
                                  " (the game had stopped half-way); started a fresh store with " +
                                  ValuesRead(salvage.size()) + " that could still be read from it"});
    }

    sqlite3* db = nullptr;
    std::string reason;
    Opened opened = OpenChecked(path, busyTimeoutMs, &db, &reason, &salvage);
    if (opened == Opened::NotAStore) {
        std::string why;
        std::string moved = MoveAside(path, &why);
        if (moved.empty())
            return error(path + " is not a readable store (" + reason + ") and could not be moved aside (" +
                         why + ")" + lost);
        messages.push_back(
            {LogLevel::Error, "progress store: " + path + " is not a readable store (" + reason +
                                  "); moved it to " + moved + " and started a fresh store" +
                                  (salvage.empty() ? std::string(" (nothing in it could be read)")
                                                   : " with " + ValuesRead(salvage.size()) +
                                                         " that could still be read from it")});
        opened = OpenChecked(path, busyTimeoutMs, &db, &reason, nullptr);
    }
    if (opened != Opened::Ok) return error("cannot open " + path + " (" + reason + ")" + lost);
    std::unique_ptr<SqliteStore> store(new SqliteStore(path, db));
    if (!store->Prepare()) return error("cannot open " + path + " (" + sqlite3_errmsg(db) + ")" + lost);
    if (!salvage.empty()) {
        StoreBatch batch(*store);
        for (const auto& [key, value] : salvage) store->SetInt(key, value);
    }
    return store;
}

bool SqliteStore::ReadValues(const std::string& path,
                             std::vector<std::pair<std::string, std::int32_t>>& rows) {
    return ReadFileRows(path, rows, true);
}

std::string SqliteStore::DefaultPath() {
    const fs::path tail = fs::path("haulroad") / "progress.db";
    // A relative XDG_DATA_HOME is invalid by the base-directory rules and is ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / tail).string();
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return (fs::path(home) / ".local" / "share" / tail).string();
    return "";
}

SqliteStore::SqliteStore(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}

SqliteStore::~SqliteStore() {
    for (sqlite3_stmt* s : {get_, upsert_, has_, delete_}) sqlite3_finalize(s);
    sqlite3_close(db_);
}

bool SqliteStore::Prepare() {
    struct Statement {
        sqlite3_stmt** slot;
        const char* sql;
    };
    const Statement statements[] = {
        {&get_, "SELECT value FROM progress WHERE key = ?1"},
        {&upsert_,
         "INSERT INTO progress (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
         "excluded.value"},
        {&has_, "SELECT 1 FROM progress WHERE key = ?1"},
        {&delete_, "DELETE FROM progress WHERE key = ?1"},
    };
    for (const Statement& s : statements)
        if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.slot, nullptr) != SQLITE_OK)
            return false;
    return true;
}

namespace {
// Binds the key with its length, so keys are compared byte for byte, embedded NULs included.
void BindKey(sqlite3_stmt* stmt, const std::string& key) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}
}  // namespace

void SqliteStore::ReportFailure(const char* what, const std::string& key) {
    Log::Error(std::string("progress store: could not ") + what + " " + Quoted(key) + " in " + path_ + " (" +
               sqlite3_errmsg(db_) + ")");
}

std::int32_t SqliteStore::GetInt(const std::string& key, std::int32_t defaultValue) {
    BindKey(get_, key);
    std::int32_t result = defaultValue;
    int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) {
        readFailing_ = false;
        int type = sqlite3_column_type(get_, 0);
        sqlite3_int64 v = sqlite3_column_int64(get_, 0);
        if (type == SQLITE_INTEGER && v >= std::numeric_limits<std::int32_t>::min() &&
            v <= std::numeric_limits<std::int32_t>::max()) {
            result = static_cast<std::int32_t>(v);
        } else if (reportedForeign_.insert(key).second) {
            std::string held = type == SQLITE_INTEGER ? std::to_string(v)
                               : type == SQLITE_FLOAT ? "a fraction"
                               : type == SQLITE_TEXT  ? "text"
                               : type == SQLITE_BLOB  ? "binary data"
                                                      : "null";
            Log::Error("progress store: " + Quoted(key) + " in " + path_ + " holds " + held +
                       ", not a 32-bit whole number; reading " + std::to_string(defaultValue) + " instead");
        }
    } else if (rc == SQLITE_DONE) {
        readFailing_ = false;
    } else if (!readFailing_) {
        readFailing_ = true;
        ReportFailure("read", key);
    }
    sqlite3_reset(get_);
    return result;
}

void SqliteStore::SetInt(const std::string& key, std::int32_t value) {
    BindKey(upsert_, key);
    sqlite3_bind_int(upsert_, 2, value);
    if (sqlite3_step(upsert_) != SQLITE_DONE)
        ReportFailure(("save " + std::to_string(value) + " as").c_str(), key);
    sqlite3_reset(upsert_);
    if (!reportedForeign_.empty()) reportedForeign_.erase(key);
}

bool SqliteStore::HasKey(const std::string& key) {
    BindKey(has_, key);
    int rc = sqlite3_step(has_);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
        readFailing_ = false;
    } else if (!readFailing_) {
        readFailing_ = true;
        ReportFailure("look up", key);
    }
    sqlite3_reset(has_);
    return rc == SQLITE_ROW;
}

void SqliteStore::DeleteKey(const std::string& key) {
    BindKey(delete_, key);
    if (sqlite3_step(delete_) != SQLITE_DONE) ReportFailure("delete", key);
    sqlite3_reset(delete_);
    if (!reportedForeign_.empty()) reportedForeign_.erase(key);
}

void SqliteStore::BeginBatch() {
    char* message = nullptr;
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, &message) != SQLITE_OK)
        Log::Error("progress store: could not start a batch of writes in " + path_ + " (" +
                   (message ? message : "unknown error") + "); writing them one by one");
    sqlite3_free(message);
}

void SqliteStore::CommitBatch() {
    if (sqlite3_get_autocommit(db_)) return;  // the batch never started
    char* message = nullptr;
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, &message) != SQLITE_OK) {
        Log::Error("progress store: could not save a batch of writes in " + path_ + " (" +
                   (message ? message : "unknown error") + ")");
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_free(message);
}

std::unique_ptr<KeyValueStore> OpenStoreOrMemory(const std::string& path, const StoreOpenOptions& options) {
    if (auto store = SqliteStore::Open(path, options.busyTimeoutMs)) return store;
    if (path.empty()) return std::make_unique<MemoryStore>();
    // The player sees the progress the file holds, if it can be read, and is told it will not
    // be saved; the file is tried again now and then.
    std::vector<std::pair<std::string, std::int32_t>> values;
    const bool known = SqliteStore::ReadValues(path, values);
    const std::string every = std::to_string(options.retryEvery.count() / 1000) + " s";
    if (known)
        Log::Info("progress store: showing " + ValuesRead(values.size()) + " read from " + path +
                  "; changes will not be saved until the file can be opened (tried again every " + every +
                  ")");
    else
        Log::Info("progress store: nothing could be read from " + path +
                  "; the game starts from the defaults and will not save until the file can be opened (tried "
                  "again every " +
                  every + ")");
    return std::make_unique<FallbackStore>(path, std::move(values), known, options);
}

}  // namespace hr
