#pragma once

#include "platform/runtime/System.h"

#include <string>
#include <vector>

namespace plonkaro::test {

// A System that does nothing but remember the addresses it was asked to open.
class RecordingSystem : public System {
public:
    void keepAwake() override {}
    void openUrl(const std::string& url) override { openedUrls.push_back(url); }
    void quit() override {}
    void reclaimMemory() override {}

    std::vector<std::string> openedUrls;
};

} // namespace plonkaro::test
