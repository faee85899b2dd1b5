#pragma once

#include <string>

namespace plonkaro {

// The advertising service: a banner at start-up and interstitials on demand.
// Any call may throw; callers decide which errors they survive.
class AdService {
public:
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Center, Bottom };

    virtual ~AdService() = default;
    virtual void init(const std::string& unitId) = 0;
    virtual void showBanner(HAlign h, VAlign v) = 0;
    virtual void loadInterstitial(const std::string& unitId) = 0;
};

} // namespace plonkaro
