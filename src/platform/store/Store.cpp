#include "Store.h"

#include "JsonNesting.h"
#include "MemoryBackend.h"
#include "StoreReport.h"

#include <cassert>
#include <chrono>
#include <cmath>
#include <cstdint>

namespace plonkaro {
namespace {

// Side tables are named in SQL text by the file backend, so their names are
// held to plain identifiers; SQLite reserves "sqlite_" and the store's own
// table is not a side table.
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

// The game's values nest one level (a list of texts). Far deeper text is
// no value of ours, and is read as not there rather than parsed.
constexpr int kMaxNesting = 100;

// Where a value that cannot be read is kept, as it was, before a write
// replaces it: one row per value, keyed by its key and the time.
constexpr const char* kDamagedTable = "damaged";

// Whether parse() would give a value, without building it.
bool readable(const std::string& text) { return nestsWithin(text, kMaxNesting) && Json::accept(text); }

std::optional<Json> parse(const std::string& text) {
    if (!nestsWithin(text, kMaxNesting)) return std::nullopt;
    Json value = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

} // namespace

Store::Store(std::unique_ptr<StoreBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = std::make_unique<MemoryBackend>();
}

Store::~Store() {
    // Every batch ends before its store: one still open would commit into
    // a backend that is gone.
    assert(batchDepth_ == 0);
}

std::optional<Json> Store::readIn(const std::string& table, std::string_view key) const {
    const auto text = backend_->read(table, key);
    if (!text) return std::nullopt;
    return parse(*text);
}

void Store::writeIn(const std::string& table, std::string_view key, const Json& value) {
    // Nothing the player had is dropped without a copy: a value that cannot
    // be read (a flipped bit, trailing garbage) is read as not there, and
    // the program's repair writes over it.
    if (const auto old = backend_->read(table, key); old && !readable(*old)) keepDamaged(table, key, *old);
    backend_->write(table, key, serialise(value));
}

void Store::keepDamaged(const std::string& table, std::string_view key, const std::string& text) {
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::string qualified = table == kStoreTableName ? std::string(key) : table + "." + std::string(key);
    const std::string base = qualified + "@" + std::to_string(now);
    std::string name = base;
    for (int n = 2; backend_->read(kDamagedTable, name); ++n) name = base + "#" + std::to_string(n);
    backend_->write(kDamagedTable, name, text);
    reportStoreProblem("the value of \"" + qualified + "\" cannot be read; kept as it was in the table " +
                       kDamagedTable + " under \"" + name + "\" before it is written over");
}

std::optional<Json> Store::read(std::string_view key) const { return readIn(kStoreTableName, key); }

void Store::write(std::string_view key, const Json& value) {
    writeIn(kStoreTableName, key, value);
    if (observer_) observer_(key, value);
}

Json Store::all() const {
    Json result = Json::object();
    for (const auto& [key, text] : backend_->all(kStoreTableName)) {
        if (auto value = parse(text)) result[key] = std::move(*value);
    }
    return result;
}

Store::Batch::Batch(Store& store) : store_(store) {
    if (store_.batchDepth_++ == 0) store_.backend_->beginBatch();
}

Store::Batch::~Batch() {
    assert(store_.batchDepth_ > 0);
    if (--store_.batchDepth_ == 0) store_.backend_->endBatch();
}

Store::Table Store::table(const std::string& name) {
    const bool usable = isSideTableName(name);
    if (usable) {
        backend_->prepareTable(name);
    } else {
        reportStoreProblem("\"" + name + "\" is not a usable table name");
    }
    return Table(*this, name, usable);
}

std::optional<Json> Store::Table::read(std::string_view key) const {
    if (!usable_) return std::nullopt;
    return store_->readIn(name_, key);
}

void Store::Table::write(std::string_view key, const Json& value) {
    if (!usable_) {
        reportStoreProblem("cannot write \"" + std::string(key) + "\" into the table \"" + name_ +
                           "\": not a usable table name");
        return;
    }
    store_->writeIn(name_, key, value);
}

} // namespace plonkaro
