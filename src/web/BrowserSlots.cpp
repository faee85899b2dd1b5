#include "BrowserSlots.h"

#include <emscripten.h>

#include <cstdlib>

namespace plonkaro {

namespace {

// The page's side is in web/shell/store.js. Loads give text from malloc,
// or null.
EM_JS(char*, plonkaro_js_local_load, (), { return Module.plonkaroStore.localLoad(); });
EM_JS(int, plonkaro_js_local_save, (const char* document),
      { return Module.plonkaroStore.localSave(UTF8ToString(document)); });
EM_JS(void, plonkaro_js_local_keep_aside, (const char* document),
      { Module.plonkaroStore.localKeepAside(UTF8ToString(document)); });
EM_JS(int, plonkaro_js_idb_answered, (), { return Module.plonkaroStore.idbAnswered() ? 1 : 0; });
EM_JS(char*, plonkaro_js_idb_load, (), { return Module.plonkaroStore.idbLoad(); });
// 2 when the put was started (its end comes through plonkaro_store_settled), 0 when refused.
EM_JS(int, plonkaro_js_idb_save, (const char* document, double sequence),
      { return Module.plonkaroStore.idbSave(UTF8ToString(document), sequence); });
EM_JS(void, plonkaro_js_idb_keep_aside, (const char* document),
      { Module.plonkaroStore.idbKeepAside(UTF8ToString(document)); });

// Takes ownership of the text, which must not be used afterwards. Null means no document, whereas
// an empty text still comes back as a present, empty string.
std::optional<std::string> taken(char* text) {
    if (!text) return std::nullopt;
    std::string out(text);
    std::free(text);
    return out;
}

class LocalStorageSlot final : public DocumentSlot {
public:
    std::string name() const override { return "localStorage"; }
    std::optional<std::string> load() override { return taken(plonkaro_js_local_load()); }
    SaveResult save(const std::string& document, std::uint64_t /*sequence*/) override {
        return plonkaro_js_local_save(document.c_str()) != 0 ? SaveResult::saved : SaveResult::refused;
    }
    void keepAside(const std::string& document) override { plonkaro_js_local_keep_aside(document.c_str()); }
};

// The page opens IndexedDB while the program loads and may start the
// program before it has answered; its answer and the end of each put come
// in through the functions below, to the one slot of the page.
class IndexedDbSlot final : public DocumentSlot {
public:
    IndexedDbSlot() { live = this; }
    ~IndexedDbSlot() override {
        if (live == this) live = nullptr;
    }
    std::string name() const override { return "IndexedDB"; }
    bool answered() const override { return plonkaro_js_idb_answered() != 0; }
    std::optional<std::string> load() override { return taken(plonkaro_js_idb_load()); }
    SaveResult save(const std::string& document, std::uint64_t sequence) override {
        return plonkaro_js_idb_save(document.c_str(), static_cast<double>(sequence)) != 0 ? SaveResult::pending
                                                                                          : SaveResult::refused;
    }
    void keepAside(const std::string& document) override { plonkaro_js_idb_keep_aside(document.c_str()); }

    void settled(double sequence, bool saved) {
        if (listener()) listener()->saveSettled(*this, static_cast<std::uint64_t>(sequence), saved);
    }
    void arrived(std::optional<std::string> document) {
        if (listener()) listener()->documentArrived(*this, std::move(document));
    }

    static IndexedDbSlot* live;
};

IndexedDbSlot* IndexedDbSlot::live = nullptr;

} // namespace

std::unique_ptr<DocumentSlot> openLocalStorageSlot() { return std::make_unique<LocalStorageSlot>(); }
std::unique_ptr<DocumentSlot> openIndexedDbSlot() { return std::make_unique<IndexedDbSlot>(); }

} // namespace plonkaro

extern "C" {

// A put into IndexedDB ended: its transaction completed (saved 1) or aborted.
EMSCRIPTEN_KEEPALIVE void plonkaro_store_settled(double sequence, int saved) {
    if (plonkaro::IndexedDbSlot::live) plonkaro::IndexedDbSlot::live->settled(sequence, saved != 0);
}

// IndexedDB answered after the program started: its document (text from
// malloc, which this frees), or null when it holds none or cannot be read.
EMSCRIPTEN_KEEPALIVE void plonkaro_store_arrived(char* document) {
    auto text = plonkaro::taken(document);
    if (plonkaro::IndexedDbSlot::live) plonkaro::IndexedDbSlot::live->arrived(std::move(text));
}

} // extern "C"
