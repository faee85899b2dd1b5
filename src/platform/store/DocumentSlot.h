#pragma once

#include <optional>
#include <string>

namespace plonkaro {

// One place that keeps the whole store as one document (a browser's
// localStorage entry, an IndexedDB record). It can only replace the
// document whole; it never holds half of one by its own doing, but a
// crash, a full quota or another tab may leave it damaged.
class DocumentSlot {
public:
    virtual ~DocumentSlot() = default;

    // For messages: where the document lives.
    virtual std::string name() const = 0;
    // The document as last saved, or nullopt when the slot is empty.
    virtual std::optional<std::string> load() = 0;
    // Replaces the document; false when it was refused (quota, no storage).
    virtual bool save(const std::string& document) = 0;
    // Keeps a damaged document where the next save does not replace it.
    virtual void keepAside(const std::string& document) = 0;
};

} // namespace plonkaro
