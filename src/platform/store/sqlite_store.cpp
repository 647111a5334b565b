// The SQLite-backed progress store: memory answers every read, and each change is committed to the file
// inside the call that made it. Trouble with the file never stops the game: a damaged file is moved aside,
// a failing write is logged once and repaired by rewriting every value as soon as writing works again.
#include <exception>
#include <filesystem>
#include <utility>

#include "platform/core/log.h"
#include "platform/store/memory_store.h"
#include "platform/store/progress_store.h"
#include "platform/store/store_database.h"
#include "platform/store/store_files.h"

namespace rk {
namespace {
namespace fs = std::filesystem;
using store::Database;

struct Opened {
  std::unique_ptr<Database> db;
  MemoryStore::ValueMap values;
  std::string message;  // what opening had to do, for the log; empty after a clean open
  bool memory_only = false;
};

std::string Quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

// Moves the file at `file` aside as damaged for `reason` and opens a fresh store in its place.
Opened StartFresh(const fs::path& file, const std::string& reason) {
  Opened out;
  std::string why;
  const std::string damaged = "progress store: " + Quoted(file) + " is damaged (" + reason + ")";
  const fs::path moved = store::MoveAside(file, why);
  if (moved.empty()) {
    out.memory_only = true;
    out.message = damaged + " and cannot be moved aside (" + why +
                  "); starting empty, progress is kept in memory only for this run";
    return out;
  }
  store::CreatePrivateFile(file);
  Database::OpenResult fresh = Database::Open(file, Database::Mode::ReadWrite, out.values);
  if (fresh.status == Database::Status::Ok) {
    out.db = std::move(fresh.db);
    out.message = damaged + "; moved it to " + Quoted(moved) + " and started a fresh store";
  } else {
    out.values.clear();
    out.memory_only = true;
    out.message = damaged + "; moved it to " + Quoted(moved) + ", but a fresh store cannot be started (" +
                  fresh.reason + "); progress is kept in memory only for this run";
  }
  return out;
}

// Opens the store file: creates its directory, moves a damaged file aside and starts a fresh one. When the
// file cannot be written it reads what it can and leaves `db` empty. Only a regular file is ever opened: a
// symbolic link (the store never makes one), a FIFO (whose open would block the start), a socket or a
// device in its place is moved aside like a damaged file, a directory is left alone.
Opened OpenFile(const fs::path& file) {
  Opened out;
  std::string why;
  if (!store::EnsurePrivateDirectory(file.parent_path(), why)) {
    out.memory_only = true;
    out.message = "progress store: cannot open " + Quoted(file) + " (" + why +
                  "); progress is kept in memory only for this run";
    return out;
  }
  if (const std::string warning = store::OpenDirectoryWarning(file.parent_path()); !warning.empty())
    log::warn(warning);

  const store::FileCheck found = store::CheckFile(file);
  switch (found.kind) {
    case store::FileKind::Missing:
      store::CreatePrivateFile(file);
      break;
    case store::FileKind::Regular:
      break;
    case store::FileKind::Directory:
      out.memory_only = true;
      out.message = "progress store: cannot open " + Quoted(file) +
                    " (it is a directory); progress is kept in memory only for this run";
      return out;
    case store::FileKind::Other:
      return StartFresh(file, "it is " + found.what + ", not a regular file");
  }

  Database::OpenResult first = Database::Open(file, Database::Mode::ReadWrite, out.values);
  if (first.status == Database::Status::Ok) {
    out.db = std::move(first.db);
    return out;
  }
  out.values.clear();

  if (first.status == Database::Status::Unavailable) {
    // Start from the saved progress even though this run cannot save it.
    MemoryStore::ValueMap saved;
    if (Database::Open(file, Database::Mode::ReadOnly, saved).status == Database::Status::Ok)
      out.values = std::move(saved);
    out.memory_only = true;
    out.message = "progress store: cannot open " + Quoted(file) + " for writing (" + first.reason +
                  "); progress is kept in memory only for this run";
    return out;
  }

  return StartFresh(file, first.reason);
}

class SqliteStore final : public MemoryStore {
 public:
  explicit SqliteStore(fs::path file) : file_(std::move(file)) {
    Opened opened = OpenFile(file_);
    Load(std::move(opened.values));
    db_ = std::move(opened.db);
    if (opened.memory_only) {
      // The open already said that nothing will be saved; later writes have nothing new to report.
      failure_logged_ = true;
      log::error(opened.message);
    } else if (!opened.message.empty()) {
      log::warn(opened.message);
    }
  }

  ~SqliteStore() override { Checkpoint(); }

  void Checkpoint() override {
    if (!db_ && !(lost_ && Reattach())) return;
    if (resync_ && !Resync()) return;
    if (!db_->Checkpoint()) Fail(db_->ErrorMessage());
  }

 protected:
  void OnSet(std::string_view key, const Value& value) override {
    Write([&] { return db_->Put(key, value); });
  }
  void OnDelete(std::string_view key) override {
    Write([&] { return db_->Erase(key); });
  }
  void OnDeleteAll() override {
    Write([&] { return db_->EraseAll(); });
  }

 private:
  // Commits one change. After a failure the file is behind memory, so the next attempt rewrites every value
  // (which includes this change) instead.
  template <class Op>
  void Write(Op op) {
    if (!db_) return;
    if (db_->FileMoved()) {
      Fail("the file was removed or moved while the game was running");
      db_.reset();
      lost_ = true;
      if (!Reattach()) return;
    }
    if (resync_) {
      Resync();
    } else if (!op()) {
      resync_ = true;
      Fail(db_->ErrorMessage());
    }
  }

  bool Resync() {
    if (db_->ReplaceAll(values())) {
      resync_ = false;
      return true;
    }
    Fail(db_->ErrorMessage());
    return false;
  }

  // Opens a new file at the store's path after the old one went away; memory holds the truth, so the file
  // is rewritten from it and whatever the open read is dropped.
  bool Reattach() {
    Opened opened = OpenFile(file_);
    if (!opened.db) return false;
    db_ = std::move(opened.db);
    lost_ = false;
    resync_ = true;
    return true;
  }

  void Fail(const std::string& why) {
    if (failure_logged_) return;
    failure_logged_ = true;
    log::error("progress store: cannot save to " + Quoted(file_) + " (" + why +
               "); values are kept in memory and saved again once writing works");
  }

  fs::path file_;
  std::unique_ptr<Database> db_;
  bool resync_ = false;  // the file is behind memory
  bool lost_ = false;    // the file went away and no new one could be opened yet
  bool failure_logged_ = false;
};

}  // namespace

std::unique_ptr<ProgressStore> OpenSqliteStore(const fs::path& file) {
  try {
    return std::make_unique<SqliteStore>(file);
  } catch (const std::exception& e) {
    log::error(std::string("progress store: cannot open ") + Quoted(file) + " (" + e.what() +
               "); progress is kept in memory only for this run");
    return OpenMemoryStore();
  }
}

}  // namespace rk
