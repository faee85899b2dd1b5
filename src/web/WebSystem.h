#pragma once

#include "platform/runtime/System.h"

namespace plonkaro {

// The device as a browser page gives it: a screen wake lock, new tabs for
// web addresses, and leaving the page for the end of the program.
class WebSystem final : public System {
public:
    void keepAwake() override;
    void openUrl(const std::string& url) override;
    // The page goes back in the browser's history, leaving the game.
    void quit() override;
    void reclaimMemory() override {} // the browser's collector decides
    void vibrate(int ms) override;   // web/shell/vibrate.js

    bool quitRequested() const { return quitRequested_; }
    bool keptAwake() const { return keptAwake_; }

private:
    bool quitRequested_ = false;
    bool keptAwake_ = false;
};

} // namespace plonkaro
