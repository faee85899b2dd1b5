/*
 * Implements the document slot interface twice, over localStorage and over IndexedDB, by calling
 * functions the page provides on Module.plonkaroStore. Documents go out as C strings that the
 * JavaScript side decodes, and come back as malloc'd text that is copied into a std::string and
 * freed. The classes hold no state of their own, so what a slot contains is entirely the page's
 * affair.
 */
#include "BrowserSlots.h"

#include <emscripten.h>

#include <cstdlib>

namespace plonkaro {

namespace {

// Each takes the name of the slot's entry; the page's side is in
// web/shell/page.js. Loads give text from malloc, or null.
EM_JS(char*, plonkaro_js_local_load, (), { return Module.plonkaroStore.localLoad(); });
// UTF8ToString makes a JavaScript string of its own, so the pointer need only stay valid during
// the call. It reads up to the first zero byte.
EM_JS(int, plonkaro_js_local_save, (const char* document),
      { return Module.plonkaroStore.localSave(UTF8ToString(document)); });
EM_JS(void, plonkaro_js_local_keep_aside, (const char* document),
      { Module.plonkaroStore.localKeepAside(UTF8ToString(document)); });
EM_JS(char*, plonkaro_js_idb_load, (), { return Module.plonkaroStore.idbLoad(); });
EM_JS(int, plonkaro_js_idb_save, (const char* document),
      { return Module.plonkaroStore.idbSave(UTF8ToString(document)); });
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
    bool save(const std::string& document) override { return plonkaro_js_local_save(document.c_str()) != 0; }
    void keepAside(const std::string& document) override { plonkaro_js_local_keep_aside(document.c_str()); }
};

class IndexedDbSlot final : public DocumentSlot {
public:
    std::string name() const override { return "IndexedDB"; }
    std::optional<std::string> load() override { return taken(plonkaro_js_idb_load()); }
    // The put is asynchronous: false only when there is no database to put into.
    bool save(const std::string& document) override { return plonkaro_js_idb_save(document.c_str()) != 0; }
    void keepAside(const std::string& document) override { plonkaro_js_idb_keep_aside(document.c_str()); }
};

} // namespace

std::unique_ptr<DocumentSlot> openLocalStorageSlot() { return std::make_unique<LocalStorageSlot>(); }
std::unique_ptr<DocumentSlot> openIndexedDbSlot() { return std::make_unique<IndexedDbSlot>(); }

} // namespace plonkaro
