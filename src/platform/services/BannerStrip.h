#pragma once

namespace plonkaro {

// The banner's strip across the stage, in density-independent pixels
// (platform/display/Density.h): as tall as a phone's banner advertisement,
// 50 pixels on the desktop. Whatever the services show keeps it free.
constexpr float kBannerStripHeight = 50;

// The strip's height on a stage of this density, in stage pixels.
constexpr float bannerStripHeight(float stageDensity) { return kBannerStripHeight * stageDensity; }

} // namespace plonkaro
