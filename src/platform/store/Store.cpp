#include "Store.h"

#include "KeyValueTable.h"
#include "Sqlite.h"
#include "StoreFile.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <system_error>

namespace plonkaro {
namespace {

// One line per event, whatever SQLite's messages hold.
void report(std::string line) {
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    std::fprintf(stderr, "plonkaro store: %s\n", line.c_str());
}

// Side tables are named in SQL text, so their names are held to plain
// identifiers; SQLite reserves "sqlite_" and the store's own table is not
// a side table.
bool isSideTableName(const std::string& name) {
    if (name.empty()) return false;
    for (unsigned char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!plain) return false;
    }
    std::string lower;
    for (unsigned char c : name) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower != kStoreTableName && lower.rfind("sqlite_", 0) != 0;
}

std::string serialise(const Json& value) {
    // JSON has no NaN or infinity; the readings take null for not-a-number.
    if (value.is_number_float() && !std::isfinite(value.get<double>())) return "null";
    // Every number the game writes is whole: it is stored without ".0", as
    // a person reading the file expects. Larger ones keep their exponent.
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (d == std::trunc(d) && std::fabs(d) < 9.0e15) return Json(static_cast<std::int64_t>(d)).dump();
    }
    // Text that is not UTF-8 is stored with replacement characters rather
    // than refused: a value the program meant to keep is not lost.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<Json> parse(const std::string& text) {
    Json value = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

} // namespace

struct Store::Impl {
    // Declared first so that it is closed after every statement below.
    sqlite::Database db;
    std::unique_ptr<KeyValueTable> store;
    std::map<std::string, std::unique_ptr<KeyValueTable>, std::less<>> sideTables;
    sqlite::Statement begin;
    sqlite::Statement commit;
    sqlite::Statement rollback;
    int batchDepth = 0;

    explicit Impl(OpenedStore opened) : db(std::move(opened.db)), store(std::move(opened.table)) {
        std::string problem;
        begin = sqlite::Statement(db.get(), "BEGIN IMMEDIATE", problem);
        commit = sqlite::Statement(db.get(), "COMMIT", problem);
        rollback = sqlite::Statement(db.get(), "ROLLBACK", problem);
        if (!problem.empty()) report("cannot prepare transactions: " + problem);
    }

    bool run(sqlite::Statement& statement, std::string& problem) {
        sqlite::Statement::Use use(statement);
        if (use.step() == SQLITE_DONE) return true;
        problem = sqlite3_errmsg(db.get());
        return false;
    }

    // Inside a batch every write must land in the batch's transaction. It
    // is opened here rather than in the batch's constructor when that
    // failed (the file was busy) or SQLite ended it after an I/O error, so
    // that the rest of the batch still commits as one.
    void joinBatch() {
        if (batchDepth == 0 || !sqlite3_get_autocommit(db.get())) return;
        std::string problem;
        if (!run(begin, problem)) report("cannot begin a batch: " + problem);
    }

    void endBatch() {
        if (sqlite3_get_autocommit(db.get())) return;
        std::string problem;
        if (run(commit, problem)) return;
        report("a batch of writes was lost: " + problem);
        // Left open, the transaction would swallow every later write.
        std::string ignored;
        run(rollback, ignored);
    }

    std::optional<Json> read(KeyValueTable& table, std::string_view key) {
        std::string problem;
        const auto text = table.read(key, problem);
        if (!problem.empty()) report("cannot read \"" + std::string(key) + "\": " + problem);
        if (!text) return std::nullopt;
        return parse(*text);
    }

    void write(KeyValueTable& table, std::string_view key, const Json& value) {
        joinBatch();
        std::string problem;
        if (!table.write(key, serialise(value), problem)) {
            report("cannot write \"" + std::string(key) + "\": " + problem);
        }
    }

    KeyValueTable* sideTable(const std::string& name) {
        if (auto found = sideTables.find(name); found != sideTables.end()) return found->second.get();
        if (!isSideTableName(name)) {
            report("\"" + name + "\" is not a usable table name");
            return nullptr;
        }
        std::string problem;
        auto shape = KeyValueTable::shapeOf(db.get(), name, problem);
        if (shape == KeyValueTable::Shape::Other) moveTableAside(name);
        auto table = KeyValueTable::open(db.get(), name, problem);
        if (!table) {
            report("cannot open the table " + name + ": " + problem);
            return nullptr;
        }
        return sideTables.emplace(name, std::move(table)).first->second.get();
    }

    // A side table of another shape is kept, under a new name in the same
    // file, as a damaged store file is kept beside it.
    void moveTableAside(const std::string& name) {
        const std::string base = name + "_corrupt_" +
            std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                std::chrono::system_clock::now().time_since_epoch()).count());
        std::string aside = base;
        std::string problem;
        for (int attempt = 2; KeyValueTable::shapeOf(db.get(), aside, problem) != KeyValueTable::Shape::Missing;
             ++attempt) {
            if (!problem.empty()) break;
            aside = base + "_" + std::to_string(attempt);
        }
        if (problem.empty() &&
            sqlite::exec(db.get(), "ALTER TABLE " + sqlite::quoted(name) + " RENAME TO " + sqlite::quoted(aside),
                         problem)) {
            report("the table " + name + " had another shape; kept as " + aside + ", starting it empty");
        } else {
            report("the table " + name + " has another shape and cannot be moved aside: " + problem);
        }
    }
};

Store::Store(std::filesystem::path file) : file_(std::move(file)) {
    std::string problem;
    auto opened = openStoreFile(file_, problem);
    std::error_code error;
    const bool fileExists = std::filesystem::exists(std::filesystem::symlink_status(file_, error));
    if (!opened && !fileExists) {
        report("cannot create the store file " + file_.string() + ": " + problem);
    } else if (!opened) {
        std::string asideProblem;
        if (auto aside = setAside(file_, asideProblem)) {
            report("the file " + file_.string() + " cannot be used as the store (" + problem + "); kept as " +
                   aside->string() + ", starting with an empty store");
            opened = openStoreFile(file_, problem);
            if (!opened) report("cannot create the store file " + file_.string() + ": " + problem);
        } else {
            report("the file " + file_.string() + " cannot be used as the store (" + problem +
                   ") nor moved aside (" + asideProblem + ")");
        }
    }
    if (!opened) {
        opened = openStoreInMemory(problem);
        if (opened) report("keeping the store in memory: nothing is saved in this run");
    }
    if (opened) {
        impl_ = std::make_unique<Impl>(std::move(*opened));
    } else {
        report("no store at all: " + problem);
    }
}

Store::~Store() = default;

std::optional<Json> Store::read(std::string_view key) const {
    if (!impl_) return std::nullopt;
    return impl_->read(*impl_->store, key);
}

void Store::write(std::string_view key, const Json& value) {
    if (impl_) impl_->write(*impl_->store, key, value);
    if (observer_) observer_(key, value);
}

Json Store::all() const {
    Json result = Json::object();
    if (!impl_) return result;
    std::string problem;
    for (const auto& [key, text] : impl_->store->all(problem)) {
        if (auto value = parse(text)) result[key] = std::move(*value);
    }
    if (!problem.empty()) report("cannot list the store: " + problem);
    return result;
}

Store::Batch::Batch(Store& store) : store_(store) {
    if (!store_.impl_) return;
    if (store_.impl_->batchDepth++ == 0) store_.impl_->joinBatch();
}

Store::Batch::~Batch() {
    if (!store_.impl_) return;
    if (--store_.impl_->batchDepth == 0) store_.impl_->endBatch();
}

Store::Table Store::table(const std::string& name) {
    if (impl_) impl_->sideTable(name);
    return Table(*this, name);
}

std::optional<Json> Store::Table::read(std::string_view key) const {
    if (!store_->impl_) return std::nullopt;
    KeyValueTable* table = store_->impl_->sideTable(name_);
    if (!table) return std::nullopt;
    return store_->impl_->read(*table, key);
}

void Store::Table::write(std::string_view key, const Json& value) {
    if (!store_->impl_) return;
    if (KeyValueTable* table = store_->impl_->sideTable(name_)) store_->impl_->write(*table, key, value);
}

} // namespace plonkaro
