#include "Store.h"

#include "MemoryBackend.h"
#include "StoreReport.h"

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

std::optional<Json> parse(const std::string& text) {
    Json value = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

} // namespace

Store::Store(std::unique_ptr<StoreBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = std::make_unique<MemoryBackend>();
}

Store::~Store() = default;

std::optional<Json> Store::readIn(const std::string& table, std::string_view key) const {
    const auto text = backend_->read(table, key);
    if (!text) return std::nullopt;
    return parse(*text);
}

void Store::writeIn(const std::string& table, std::string_view key, const Json& value) {
    backend_->write(table, key, serialise(value));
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
