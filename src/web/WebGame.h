#pragma once

#include "BrowserPictures.h"
#include "CanvasOutput.h"
#include "WebSystem.h"
#include "app/Program.h"
#include "shell/FrameClock.h"
#include "shell/Shell.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

namespace plonkaro {

class DocumentBackend;

// Plonkaro in a browser page: the program with its stage at the canvas's
// landscape size in device pixels, drawn into the page's canvas (by WebGL
// or, where the browser has none, in software: the same letterbox), one frame
// each time the browser asks for one. Touch (its first finger) and a real
// mouse are the finger; the page's back guard and the Escape key are the
// back key; the page being hidden or shown is the loss and return of focus.
// It is the browser's platform under the shell, which does the rest.
class WebGame final : public Shell::Platform {
public:
    // The stage in device pixels, and device pixels per CSS pixel.
    struct StageSize {
        int width = 1280;
        int height = 720;
        float density = 1;
    };

    WebGame(SDL_Window* window, CanvasOutput& output, StageSize stage, std::uint64_t seed);

    // Takes the input that arrived, moves the clock by the real time since
    // the last frame (at most a quarter second), draws and presents.
    void frame();

    SDL_Window* window() override { return window_; }
    SDL_Renderer* output() override { return output_.renderer(); }
    void present() override { output_.present(); }
    std::unique_ptr<Audio> openAudio() override;
    bool outputOutgrown() override { return output_.outgrown(); }
    void remakeOutput() override { output_.remake(); }
    PictureKeeper* pictureKeeper() override { return &pictures_; }
    void firstFrameShown() override;

    // The page was hidden or shown again. Hiding stops every sound at once,
    // since the browser stops calling frame() while the page is hidden.
    void setVisible(bool visible);
    // The device's back button or gesture. True when the program ended.
    bool backKey();

    // The program's state as the headless runner's dump gives it.
    std::string dumpJson();
    // Writes a store value given as JSON text. False for text that is not JSON.
    bool setStoreValue(const std::string& key, const std::string& jsonText);
    // True while the line that progress cannot be saved is on the screen.
    bool savingNoticeShown() const;
    // Where the stage lies on the canvas, in the canvas's pixels, with the
    // canvas's size and the kind of renderer:
    // {"stage":{x,y,w,h},"canvas":{w,h},"renderer":"webgl"|"software"}.
    std::string layoutJson() const;

private:
    static ProgramOptions options(StageSize stage, std::uint64_t seed, DocumentBackend*& documents);
    void retryRefusedSaves(double nowMs);

    SDL_Window* window_;
    CanvasOutput& output_;
    std::uint64_t seed_;
    WebSystem system_;
    DocumentBackend* documents_ = nullptr; // the store's backend, which the program owns
    Program program_;
    BrowserPictures pictures_;     // before the shell's renderer, which keeps its pictures there
    std::unique_ptr<Shell> shell_; // made once the program is, and gone before it
    FrameClock clock_;
    double lastRetryMs_ = 0;
};

} // namespace plonkaro
