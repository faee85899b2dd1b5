#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace plonkaro {

// One place that keeps the whole store as one document (a browser's
// localStorage entry, an IndexedDB record). It can only replace the
// document whole; it never holds half of one by its own doing, but a
// crash, a full quota or another program may leave it damaged.
//
// A slot may answer late: its document may not be there yet when the
// store starts (answered() false), and a save may only be known to have
// landed some time after it was made. It tells the store through its
// listener when either happens.
class DocumentSlot {
public:
    enum class SaveResult {
        saved,   // the slot holds the document now
        refused, // it does not (quota, no storage)
        pending, // started; the listener hears how it ended
    };

    class Listener {
    public:
        // The pending save of the document with this sequence number ended.
        virtual void saveSettled(DocumentSlot& slot, std::uint64_t sequence, bool saved) = 0;
        // A slot that had not answered at the start has: its document, or
        // nullopt when it is empty or cannot be read.
        virtual void documentArrived(DocumentSlot& slot, std::optional<std::string> document) = 0;

    protected:
        ~Listener() = default;
    };

    virtual ~DocumentSlot() = default;

    // For messages: where the document lives.
    virtual std::string name() const = 0;
    // False while the slot's document is not there yet; load() then gives
    // nothing, and the document comes through the listener.
    virtual bool answered() const { return true; }
    // The document as last saved, or nullopt when the slot is empty.
    virtual std::optional<std::string> load() = 0;
    // Replaces the document, which carries the given sequence number.
    virtual SaveResult save(const std::string& document, std::uint64_t sequence) = 0;
    // Keeps a damaged document where the next save does not replace it.
    virtual void keepAside(const std::string& document) = 0;

    // The store that the slot serves listens from its start to its end.
    void listen(Listener* listener) { listener_ = listener; }

protected:
    Listener* listener() const { return listener_; }

private:
    Listener* listener_ = nullptr;
};

} // namespace plonkaro
