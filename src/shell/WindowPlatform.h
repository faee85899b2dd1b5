#pragma once

#include "Shell.h"
#include "platform/render/SdlHandles.h"
#include "platform/runtime/SdlSystem.h"

namespace plonkaro {

// The platform of a device where SDL does it all: a window of the
// program's own with an SDL renderer (openWindow, openWindowRenderer),
// SDL's sound device, and frames that end once the program asks to quit.
// The desktop is one; a native phone build would be another.
class WindowPlatform final : public Shell::Platform {
public:
    // The system must outlive this object.
    WindowPlatform(WindowHandle window, RendererHandle output, const SdlSystem& system);

    SDL_Window* window() override { return window_.get(); }
    SDL_Renderer* output() override { return output_.get(); }
    void present() override;
    std::unique_ptr<Audio> openAudio() override;
    bool ending() const override { return system_.quitRequested(); }

private:
    WindowHandle window_;
    RendererHandle output_; // after the window, so that it goes first
    const SdlSystem& system_;
};

} // namespace plonkaro
