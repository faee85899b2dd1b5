#pragma once

#include "System.h"

#include <string>
#include <vector>

namespace plonkaro {

// A system that only remembers what was asked of it: the headless runner's
// and the tests' device.
class RecordingSystem : public System {
public:
    void keepAwake() override { keepAwake_ = true; }
    void openUrl(const std::string& url) override { openedUrls_.push_back(url); }
    void quit() override { quitRequested_ = true; }
    void reclaimMemory() override { ++reclaims_; }
    void vibrate(int ms) override { vibrations_.push_back(ms); }

    bool keptAwake() const { return keepAwake_; }
    bool quitRequested() const { return quitRequested_; }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    int reclaims() const { return reclaims_; }
    // The length of every vibration asked for, in order.
    const std::vector<int>& vibrations() const { return vibrations_; }

private:
    bool keepAwake_ = false;
    bool quitRequested_ = false;
    std::vector<std::string> openedUrls_;
    int reclaims_ = 0;
    std::vector<int> vibrations_;
};

} // namespace plonkaro
