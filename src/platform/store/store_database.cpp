#include "platform/store/store_database.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace rk::store {
namespace {

constexpr int kApplicationId = 0x524B5053;  // 'RKPS'
constexpr int kFormatVersion = 1;
constexpr const char* kTable = "progress";
constexpr int kOpenBusyTimeoutMs = 250;

constexpr const char* kCreateSql =
    "CREATE TABLE progress("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type INTEGER NOT NULL CHECK(type BETWEEN 0 AND 2), "
    "value NOT NULL"
    ") WITHOUT ROWID";
constexpr const char* kPutSql =
    "INSERT INTO progress(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kEraseSql = "DELETE FROM progress WHERE key = ?1";
constexpr const char* kEraseAllSql = "DELETE FROM progress";
constexpr const char* kLoadSql = "SELECT key, type, value FROM progress";

enum TypeCode : int { kInt = 0, kFloat = 1, kString = 2 };

Database::Status Classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return Database::Status::Damaged;
    default:
      return Database::Status::Unavailable;
  }
}

std::string Describe(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return text + " (code " + std::to_string(rc) + ")";
}

struct Statement {
  sqlite3_stmt* st = nullptr;
  ~Statement() { sqlite3_finalize(st); }
};

// Runs `sql` and collects the first column of every row as text.
int QueryColumn(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
  Statement s;
  int rc = sqlite3_prepare_v2(db, sql, -1, &s.st, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.st, 0));
    rows.emplace_back(text ? text : "");
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int QueryInt(sqlite3* db, const char* sql, int& value) {
  std::vector<std::string> rows;
  int rc = QueryColumn(db, sql, rows);
  if (rc == SQLITE_OK) value = rows.empty() ? 0 : std::atoi(rows.front().c_str());
  return rc;
}

// Checks that a non-empty database is one of ours. Returns an empty string when it is, else why not.
std::string ForeignReason(sqlite3* db, int& rc) {
  std::vector<std::string> objects;
  rc = QueryColumn(db,
                   "SELECT type || ' ' || name FROM sqlite_schema WHERE name NOT LIKE 'sqlite!_%' ESCAPE '!'",
                   objects);
  if (rc != SQLITE_OK) return {};
  if (objects.size() != 1 || objects.front() != std::string("table ") + kTable)
    return "it holds other tables than the progress table";
  int app_id = 0, version = 0;
  if ((rc = QueryInt(db, "PRAGMA application_id", app_id)) != SQLITE_OK) return {};
  if ((rc = QueryInt(db, "PRAGMA user_version", version)) != SQLITE_OK) return {};
  if (app_id != kApplicationId) return "it was written by another program";
  if (version != kFormatVersion) return "its format version " + std::to_string(version) + " is unknown";
  std::vector<std::string> columns;
  if ((rc = QueryColumn(db, "SELECT name FROM pragma_table_info('progress') ORDER BY cid", columns)) !=
      SQLITE_OK)
    return {};
  if (columns != std::vector<std::string>{"key", "type", "value"})
    return "its progress table has other columns";
  return {};
}

// Decodes one stored row; false when the row cannot have been written by this store.
bool DecodeRow(sqlite3_stmt* st, MemoryStore::ValueMap& values) {
  if (sqlite3_column_type(st, 0) != SQLITE_TEXT || sqlite3_column_type(st, 1) != SQLITE_INTEGER) return false;
  const auto* key_text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  std::string key(key_text, static_cast<size_t>(sqlite3_column_bytes(st, 0)));
  MemoryStore::Value v;
  const int value_type = sqlite3_column_type(st, 2);
  switch (sqlite3_column_int64(st, 1)) {
    case kInt: {
      const sqlite3_int64 n = sqlite3_column_int64(st, 2);
      if (value_type != SQLITE_INTEGER || n < INT32_MIN || n > INT32_MAX) return false;
      v.type = ProgressStore::Type::Int;
      v.i = static_cast<int32_t>(n);
      break;
    }
    case kFloat: {
      const sqlite3_int64 n = sqlite3_column_int64(st, 2);
      if (value_type != SQLITE_INTEGER || n < 0 || n > UINT32_MAX) return false;
      const auto bits = static_cast<uint32_t>(n);
      v.type = ProgressStore::Type::Float;
      std::memcpy(&v.f, &bits, sizeof bits);
      break;
    }
    case kString: {
      if (value_type != SQLITE_TEXT) return false;
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
      v.type = ProgressStore::Type::String;
      v.s.assign(text, static_cast<size_t>(sqlite3_column_bytes(st, 2)));
      break;
    }
    default:
      return false;
  }
  values.insert_or_assign(std::move(key), std::move(v));
  return true;
}

void KeepFilesOnClose(sqlite3* db, bool keep) {
  int flag = keep ? 1 : 0;
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, flag, nullptr);
  sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
}

// "file:" URI naming `file` read-only and unchanging, with the characters URIs reserve escaped.
std::string ImmutableUri(const std::filesystem::path& file) {
  std::string uri = "file:";
  for (char c : file.string()) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
      uri += kHex[static_cast<unsigned char>(c) & 0xF];
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

}  // namespace

Database::OpenResult Database::Open(const std::filesystem::path& file, Mode mode,
                                    MemoryStore::ValueMap& values) {
  if (mode == Mode::ReadOnly) {
    OpenResult plain = OpenAs(file.string(), SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, mode, values);
    if (plain.status == Status::Ok) return plain;
    // A write-ahead-log database cannot be read without creating its -shm file, which a read-only
    // directory refuses. After a clean close everything is in the main file, which can be read as is.
    values.clear();
    return OpenAs(ImmutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, mode,
                  values);
  }
  return OpenAs(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, mode,
                values);
}

Database::OpenResult Database::OpenAs(const std::string& name, int flags, Mode mode,
                                      MemoryStore::ValueMap& values) {
  OpenResult result;
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  // The handle exists even when the open failed and must be closed either way.
  std::unique_ptr<Database> db(new Database(raw));
  if (rc != SQLITE_OK) {
    result.status = Classify(rc);
    result.reason = Describe(raw, rc);
    return result;
  }
  sqlite3_extended_result_codes(raw, 1);
  if (mode == Mode::ReadWrite && sqlite3_db_readonly(raw, "main") == 1) {
    result.status = Status::Unavailable;
    result.reason = "the file is read-only";
    return result;
  }
  // Until the file has passed its checks, closing must leave it and its log exactly as they were: no
  // checkpoint on close, and the -wal file is not deleted.
  KeepFilesOnClose(raw, true);
  // Opening happens at start-up, where a short wait for another connection's lock is affordable; a
  // write never waits (it fails and is caught up later).
  sqlite3_busy_timeout(raw, kOpenBusyTimeoutMs);
  result.status = db->Setup(mode, values, result.reason);
  if (result.status == Status::Ok) {
    KeepFilesOnClose(raw, false);
    sqlite3_busy_timeout(raw, 0);
    result.db = std::move(db);
  }
  return result;
}

Database::Status Database::Setup(Mode mode, MemoryStore::ValueMap& values, std::string& reason) {
  auto fail = [&](int rc) {
    reason = Describe(db_, rc);
    return Classify(rc);
  };
  std::vector<std::string> rows;
  int rc = SQLITE_OK;

  // Everything is checked before anything is written, so a foreign file is moved aside untouched.
  if ((rc = QueryColumn(db_, "PRAGMA quick_check", rows)) != SQLITE_OK) return fail(rc);
  if (rows.size() != 1 || rows.front() != "ok") {
    reason = "integrity check failed: " + (rows.empty() ? std::string("no result") : rows.front());
    return Status::Damaged;
  }
  int objects = 0;
  if ((rc = QueryInt(db_, "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK) return fail(rc);
  if (objects > 0) {
    reason = ForeignReason(db_, rc);
    if (rc != SQLITE_OK) return fail(rc);
    if (!reason.empty()) return Status::Damaged;
  } else if (mode == Mode::ReadOnly) {
    return Status::Ok;
  }

  if (mode == Mode::ReadWrite) {
    // Connection settings are not kept in the file: they are set on every open.
    rows.clear();
    if ((rc = QueryColumn(db_, "PRAGMA journal_mode=WAL", rows)) != SQLITE_OK) return fail(rc);
    if (rows.empty() || rows.front() != "wal") {
      reason = "the journal cannot be switched to write-ahead logging";
      return Status::Unavailable;
    }
    rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0", nullptr, nullptr,
                      nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }

  if (objects == 0) {
    const std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateSql +
                               "; PRAGMA application_id=" + std::to_string(kApplicationId) +
                               "; PRAGMA user_version=" + std::to_string(kFormatVersion) + "; COMMIT";
    if ((rc = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
      if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return fail(rc);
    }
  }

  {
    Statement load;
    if ((rc = sqlite3_prepare_v2(db_, kLoadSql, -1, &load.st, nullptr)) != SQLITE_OK) return fail(rc);
    while ((rc = sqlite3_step(load.st)) == SQLITE_ROW) {
      if (!DecodeRow(load.st, values)) {
        reason = "it holds a row this store cannot have written";
        return Status::Damaged;
      }
    }
    if (rc != SQLITE_DONE) return fail(rc);
  }

  if (mode == Mode::ReadWrite) {
    const unsigned keep = SQLITE_PREPARE_PERSISTENT;
    if ((rc = sqlite3_prepare_v3(db_, kPutSql, -1, keep, &put_, nullptr)) != SQLITE_OK) return fail(rc);
    if ((rc = sqlite3_prepare_v3(db_, kEraseSql, -1, keep, &erase_, nullptr)) != SQLITE_OK) return fail(rc);
    if ((rc = sqlite3_prepare_v3(db_, kEraseAllSql, -1, keep, &erase_all_, nullptr)) != SQLITE_OK)
      return fail(rc);
    if (!WriteWorks(reason)) return Status::Damaged;
  }
  return Status::Ok;
}

bool Database::WriteWorks(std::string& reason) {
  // A file can open for writing and still refuse every write: SQLite takes a header whose write version
  // (byte 18) is above 2 as read-only. A row written inside a transaction that is then rolled back shows
  // it without changing the file (the write-ahead log is only appended at commit). Only that refusal
  // counts: a busy lock or a full disk is passing trouble that the catch-up after a failed write mends.
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return true;
  sqlite3_bind_text(put_, 1, "", 0, SQLITE_STATIC);
  sqlite3_bind_int(put_, 2, kInt);
  sqlite3_bind_int64(put_, 3, 0);
  const int rc = sqlite3_step(put_);
  const int code = sqlite3_extended_errcode(db_);
  const std::string refusal = Describe(db_, code);
  sqlite3_reset(put_);
  sqlite3_clear_bindings(put_);
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  if (rc == SQLITE_DONE || code != SQLITE_READONLY) return true;
  reason = "it opens but refuses every write: " + refusal;
  return false;
}

Database::~Database() {
  sqlite3_finalize(put_);
  sqlite3_finalize(erase_);
  sqlite3_finalize(erase_all_);
  sqlite3_close_v2(db_);
}

bool Database::Step(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  if (rc == SQLITE_DONE) return true;
  last_error_ = Describe(db_, sqlite3_extended_errcode(db_));
  // A failed statement outside BEGIN is rolled back by SQLite; make sure no transaction is left open.
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

bool Database::Put(std::string_view key, const MemoryStore::Value& value) {
  sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  switch (value.type) {
    case ProgressStore::Type::Int:
      sqlite3_bind_int(put_, 2, kInt);
      sqlite3_bind_int64(put_, 3, value.i);
      break;
    case ProgressStore::Type::Float: {
      uint32_t bits = 0;
      std::memcpy(&bits, &value.f, sizeof bits);
      sqlite3_bind_int(put_, 2, kFloat);
      sqlite3_bind_int64(put_, 3, bits);
      break;
    }
    case ProgressStore::Type::String:
      sqlite3_bind_int(put_, 2, kString);
      sqlite3_bind_text(put_, 3, value.s.data(), static_cast<int>(value.s.size()), SQLITE_STATIC);
      break;
  }
  return Step(put_);
}

bool Database::Erase(std::string_view key) {
  sqlite3_bind_text(erase_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  return Step(erase_);
}

bool Database::EraseAll() { return Step(erase_all_); }

bool Database::ReplaceAll(const MemoryStore::ValueMap& values) {
  if (!Exec("BEGIN IMMEDIATE")) return false;
  bool ok = Step(erase_all_);
  for (auto it = values.begin(); ok && it != values.end(); ++it) ok = Put(it->first, it->second);
  // Step() has already rolled back when a statement failed.
  if (!ok) return false;
  if (Exec("COMMIT")) return true;
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

bool Database::Checkpoint() {
  const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc == SQLITE_OK || (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) return true;
  last_error_ = Describe(db_, rc);
  return false;
}

bool Database::FileMoved() const {
  int moved = 0;
  sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved);
  return moved != 0;
}

bool Database::Exec(const char* sql) {
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  last_error_ = Describe(db_, rc);
  return false;
}

}  // namespace rk::store
