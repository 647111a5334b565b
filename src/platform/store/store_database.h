#pragma once
// One SQLite connection to a progress database file, with its write statements prepared once and kept.
//
// Layout: a single table `progress(key TEXT PRIMARY KEY, type INTEGER, value)`; type 0 is an int stored as an
// INTEGER, 1 a float stored as the INTEGER of its 32 IEEE bits (so every float, NaN payloads and -0 included,
// reads back bit-exactly), 2 a string stored as TEXT. The file carries application_id 'RKPS' and
// user_version 1; a non-empty database without them is foreign. The connection runs in WAL mode with
// synchronous=NORMAL and no automatic checkpoints: a commit costs one append to the log, and folding the log
// back into the database happens only when Checkpoint() is called.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/store/memory_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rk::store {

class Database {
 public:
  enum class Status {
    Ok,
    Damaged,      // not a database, corrupt, or a database of some other program
    Unavailable,  // could not be opened or set up (permissions, disk, path is a directory, ...)
  };
  enum class Mode { ReadWrite, ReadOnly };
  struct OpenResult {
    Status status = Status::Ok;
    std::string reason;
    std::unique_ptr<Database> db;  // set when status is Ok
  };

  // Opens and checks `file` and loads every row into `values`. ReadWrite creates the file and the table when
  // they are missing; ReadOnly only reads (its connection cannot write).
  static OpenResult Open(const std::filesystem::path& file, Mode mode, MemoryStore::ValueMap& values);

  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Each call is one committed transaction. False on failure, with ErrorMessage() saying why.
  bool Put(std::string_view key, const MemoryStore::Value& value);
  bool Erase(std::string_view key);
  bool EraseAll();
  bool ReplaceAll(const MemoryStore::ValueMap& values);

  // Folds the write-ahead log into the database and truncates the log. A checkpoint that another connection
  // holds up is not a failure; it is simply done later.
  bool Checkpoint();

  // True when the path this connection was opened with no longer names the file it writes (removed, moved).
  bool FileMoved() const;

  // Why the last failed call failed.
  const std::string& ErrorMessage() const { return last_error_; }

 private:
  explicit Database(sqlite3* db) : db_(db) {}
  static OpenResult OpenAs(const std::string& name, int flags, Mode mode, MemoryStore::ValueMap& values);
  Status Setup(Mode mode, MemoryStore::ValueMap& values, std::string& reason);
  bool WriteWorks(std::string& reason);
  bool Step(sqlite3_stmt* statement);
  bool Exec(const char* sql);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* erase_all_ = nullptr;
  std::string last_error_;
};

}  // namespace rk::store
