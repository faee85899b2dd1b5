#pragma once

#include "System.h"

namespace plonkaro {

// The device as SDL gives it on the desktop (and on phones later).
class SdlSystem : public System {
public:
    void keepAwake() override;
    void openUrl(const std::string& url) override;
    void quit() override { quitRequested_ = true; }
    void reclaimMemory() override; // hands the heap's free pages back

    bool quitRequested() const { return quitRequested_; }

private:
    bool quitRequested_ = false;
};

} // namespace plonkaro
