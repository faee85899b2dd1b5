#include "BrowserSlots.h"

#include <emscripten.h>

#include <cstdlib>

// The page's side, in BrowserSlots.js (a --js-library). Loads give text
// from malloc, or null.
extern "C" {
char* plonkaro_browser_local_load();
int plonkaro_browser_local_save(const char* document);
void plonkaro_browser_local_keep_aside(const char* document);
int plonkaro_browser_idb_answered();
char* plonkaro_browser_idb_load();
// 1 when the put was started (its end comes through plonkaro_store_settled), 0 when refused.
int plonkaro_browser_idb_save(const char* document, double sequence);
void plonkaro_browser_idb_keep_aside(const char* document);
// The slot that hears of IndexedDB from now on (null: none).
void plonkaro_browser_idb_listen(void* slot);
}

namespace plonkaro {

namespace {

std::optional<std::string> taken(char* text) {
    if (!text) return std::nullopt;
    std::string out(text);
    std::free(text);
    return out;
}

class LocalStorageSlot final : public DocumentSlot {
public:
    std::string name() const override { return "localStorage"; }
    std::optional<std::string> load() override { return taken(plonkaro_browser_local_load()); }
    SaveResult save(const std::string& document, std::uint64_t /*sequence*/) override {
        return plonkaro_browser_local_save(document.c_str()) != 0 ? SaveResult::saved : SaveResult::refused;
    }
    void keepAside(const std::string& document) override { plonkaro_browser_local_keep_aside(document.c_str()); }
};

// The page opens IndexedDB while the program loads and may start the
// program before it has answered; its answer and the end of each put come
// in through the functions at the end of this file, to the slot that the
// page was last given.
class IndexedDbSlot final : public DocumentSlot {
public:
    IndexedDbSlot() { plonkaro_browser_idb_listen(this); }
    ~IndexedDbSlot() override { plonkaro_browser_idb_listen(nullptr); }
    IndexedDbSlot(const IndexedDbSlot&) = delete;
    IndexedDbSlot& operator=(const IndexedDbSlot&) = delete;
    std::string name() const override { return "IndexedDB"; }
    bool answered() const override { return plonkaro_browser_idb_answered() != 0; }
    std::optional<std::string> load() override { return taken(plonkaro_browser_idb_load()); }
    SaveResult save(const std::string& document, std::uint64_t sequence) override {
        return plonkaro_browser_idb_save(document.c_str(), static_cast<double>(sequence)) != 0 ? SaveResult::pending
                                                                                               : SaveResult::refused;
    }
    void keepAside(const std::string& document) override { plonkaro_browser_idb_keep_aside(document.c_str()); }

    void settled(double sequence, bool saved) {
        if (listener()) listener()->saveSettled(*this, static_cast<std::uint64_t>(sequence), saved);
    }
    void arrived(std::optional<std::string> document) {
        if (listener()) listener()->documentArrived(*this, std::move(document));
    }
};

} // namespace

std::unique_ptr<DocumentSlot> openLocalStorageSlot() { return std::make_unique<LocalStorageSlot>(); }
std::unique_ptr<DocumentSlot> openIndexedDbSlot() { return std::make_unique<IndexedDbSlot>(); }

} // namespace plonkaro

extern "C" {

// A put into IndexedDB ended: its transaction completed (saved 1) or aborted.
EMSCRIPTEN_KEEPALIVE void plonkaro_store_settled(void* slot, double sequence, int saved) {
    static_cast<plonkaro::IndexedDbSlot*>(slot)->settled(sequence, saved != 0);
}

// IndexedDB answered after the slot was made: its document (text from
// malloc, which this frees), or null when it holds none or cannot be read.
EMSCRIPTEN_KEEPALIVE void plonkaro_store_arrived(void* slot, char* document) {
    static_cast<plonkaro::IndexedDbSlot*>(slot)->arrived(plonkaro::taken(document));
}

} // extern "C"
