#include "Store.h"

#include "JsonNesting.h"
#include "MemoryBackend.h"
#include "StoreReport.h"

#include "platform/base/Assert.h"
#include <chrono>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>
#include <algorithm>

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

// The copies kept in the table "damaged" are bounded, so that a value
// damaged again at every start cannot fill the disk or slow the start: the
// newest few of each key, and the newest copies up to a total size (the
// newest copy of all is always kept whole, however long it is).
constexpr std::size_t kCopiesPerKey = 3;
constexpr std::size_t kKeptBytes = 1 << 20;

std::optional<Json> parse(const std::string& text) {
    if (!nestsWithin(text, kDeepestStoredNesting)) return std::nullopt;
    Json value = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

enum class Kind { Null, Boolean, Number, Text, TextList, Other };

Kind kindOf(const Json& value) {
    if (value.is_null()) return Kind::Null;
    if (value.is_boolean()) return Kind::Boolean;
    if (value.is_number()) return Kind::Number;
    if (value.is_string()) return Kind::Text;
    if (value.is_array()) {
        for (const Json& item : value) {
            if (!item.is_string()) return Kind::Other;
        }
        return Kind::TextList;
    }
    return Kind::Other;
}

// Whether the text a write is about to replace holds something the game
// would not write over on purpose: text that cannot be read, a value of
// another kind than the one written (a text "1485" where a number goes, a
// text or object where a list goes), or a list holding more than texts.
// A null holds nothing, and a reset writes null over a list of words.
bool worthACopy(const std::string& old, const Json& next) {
    const auto value = parse(old);
    if (!value) return true;
    const Kind was = kindOf(*value);
    if (was == Kind::Null || was == kindOf(next)) return false;
    return !(was == Kind::TextList && next.is_null());
}

// A kept copy's name is "<key>@<unix time>" with "#<n>" for the n-th copy
// of that key in the same second: the key, and what orders the copies.
struct CopyName {
    std::string key;
    long long seconds = 0;
    long long n = 1;
};

CopyName parseCopyName(const std::string& name) {
    CopyName parsed;
    const auto at = name.rfind('@');
    parsed.key = name.substr(0, at);
    if (at == std::string::npos) return parsed;
    const std::string stamp = name.substr(at + 1);
    const auto hash = stamp.find('#');
    const auto number = [](const std::string& text) {
        long long value = 0;
        for (char c : text) {
            if (c < '0' || c > '9') return 0LL;
            value = value * 10 + (c - '0');
        }
        return value;
    };
    parsed.seconds = number(stamp.substr(0, hash));
    if (hash != std::string::npos) parsed.n = number(stamp.substr(hash + 1));
    return parsed;
}

} // namespace

Store::Store(std::unique_ptr<StoreBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = std::make_unique<MemoryBackend>();
}

Store::~Store() {
    // Every batch ends before its store: one still open would commit into
    // a backend that is gone.
    PLONKARO_ASSERT(batchDepth_ == 0);
}

std::optional<Json> Store::readIn(const std::string& table, std::string_view key) const {
    const auto text = backend_->read(table, key);
    if (!text) return std::nullopt;
    return parse(*text);
}

void Store::writeIn(const std::string& table, std::string_view key, const Json& value) {
    // Nothing the player had is dropped without a copy: a value that cannot
    // be read (a flipped bit, trailing garbage), or one of another kind than
    // the game writes there, is read as not there or repaired, and the
    // program's repair writes over it.
    const std::string text = serialise(value);
    if (const auto old = backend_->read(table, key); old && *old != text && worthACopy(*old, value)) {
        keepDamaged(table, key, *old);
    }
    backend_->write(table, key, text);
}

void Store::keepDamaged(const std::string& table, std::string_view key, const std::string& text) {
    const std::string qualified = table == kStoreTableName ? std::string(key) : table + "." + std::string(key);
    // Copies of this key, oldest first; the same text kept before is not kept twice.
    std::vector<std::pair<CopyName, std::string>> copies;
    std::size_t bytes = 0;
    for (const auto& [name, kept] : backend_->all(kDamagedTableName)) {
        const CopyName parsed = parseCopyName(name);
        if (parsed.key == qualified && kept == text) return;
        bytes += kept.size();
        copies.emplace_back(parsed, name);
    }
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The n of a copy in the same second comes after every n used in it,
    // so that the names keep the order in which the copies were made.
    long long n = 0;
    for (const auto& copy : copies) {
        if (copy.first.key == qualified && copy.first.seconds == now) n = std::max(n, copy.first.n);
    }
    const std::string base = qualified + "@" + std::to_string(now);
    std::string name = n == 0 ? base : base + "#" + std::to_string(n + 1);
    for (long long next = n + 2; backend_->read(kDamagedTableName, name); ++next)
        name = base + "#" + std::to_string(next);
    backend_->write(kDamagedTableName, name, text);
    bytes += text.size();
    reportStoreProblem("the value of \"" + qualified + "\" is not of the form the game writes there; kept as it was " +
                       "in the table " + kDamagedTableName + " under \"" + name + "\" before it is written over");

    // Oldest first: drop the copies of this key beyond the newest few, then
    // the oldest of all while the table is over its size.
    std::stable_sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) {
        return std::pair(a.first.seconds, a.first.n) < std::pair(b.first.seconds, b.first.n);
    });
    std::size_t ofThisKey = 1;
    for (const auto& copy : copies) ofThisKey += copy.first.key == qualified ? 1 : 0;
    for (const auto& [parsed, copyName] : copies) {
        const bool surplus = parsed.key == qualified && ofThisKey > kCopiesPerKey;
        if (!surplus && bytes <= kKeptBytes) continue;
        const auto kept = backend_->read(kDamagedTableName, copyName);
        bytes -= kept ? std::min(bytes, kept->size()) : 0;
        if (parsed.key == qualified) --ofThisKey;
        backend_->remove(kDamagedTableName, copyName);
    }
}

std::optional<Json> Store::read(std::string_view key) const { return readIn(kStoreTableName, key); }

void Store::write(std::string_view key, const Json& value) {
    Batch batch(*this);
    writeIn(kStoreTableName, key, value);
    noteWrite(kStoreTableName, key, value);
    if (observer_ && !replaying_) observer_(key, value);
}

void Store::noteWrite(const std::string& table, std::string_view key, const Json& value) {
    if (replaying_ || updateDepth_ > 0 || !backend_->mayResume()) return;
    current_.push_back([table, key = std::string(key), value](Store& store) { store.writeIn(table, key, value); });
}

void Store::update(const Change& change) {
    Batch batch(*this);
    if (updateDepth_ == 0 && !replaying_ && backend_->mayResume()) current_.push_back(change);
    ++updateDepth_;
    change(*this);
    --updateDepth_;
}

Json Store::all() const {
    Json result = Json::object();
    for (const auto& [key, text] : backend_->all(kStoreTableName)) {
        if (auto value = parse(text)) result[key] = std::move(*value);
    }
    return result;
}

void Store::beginOutermost() {
    replayWaiting();
    backend_->beginBatch();
}

void Store::endOutermost() {
    backend_->endBatch();
    if (!backend_->saving()) {
        for (Change& change : current_) waiting_.push_back(std::move(change));
    }
    current_.clear();
}

// The changes made while nothing could be saved are made again on what the
// storage holds now, in one transaction. Should it fail again midway, the
// backend plays on from what the storage holds plus what was made again so
// far, and the rest runs on that copy: the game goes on seeing every change,
// and every change is kept for the next try.
void Store::replayWaiting() {
    if (!backend_->mayResume() || backend_->saving() || !backend_->resume() || waiting_.empty()) return;
    replaying_ = true;
    ++batchDepth_;
    backend_->beginBatch();
    for (const Change& change : waiting_) change(*this);
    backend_->endBatch();
    --batchDepth_;
    replaying_ = false;
    if (!backend_->saving()) return;
    reportStoreProblem("the store takes writes again: the " + std::to_string(waiting_.size()) +
                       " changes made meanwhile are made again on what it holds now");
    waiting_.clear();
}

Store::Batch::Batch(Store& store) : store_(store) {
    if (store_.batchDepth_ == 0) store_.beginOutermost();
    ++store_.batchDepth_;
}

Store::Batch::~Batch() {
    PLONKARO_ASSERT(store_.batchDepth_ > 0);
    if (--store_.batchDepth_ == 0) store_.endOutermost();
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
    Batch batch(*store_);
    store_->writeIn(name_, key, value);
    store_->noteWrite(name_, key, value);
}

void Store::Table::update(const std::function<void(Table&)>& change) {
    store_->update([table = *this, change](Store&) mutable { change(table); });
}

} // namespace plonkaro
