#pragma once

// The shell: the one piece between a platform's entry point and the
// program, the same on the desktop, in a browser and on any other device
// that SDL runs on.
//
// What the shell does
//   - handle(event): every SDL event. The left button of a real mouse or
//     the first finger becomes the program's finger, mapped through the
//     letterbox to stage pixels (PointerInput); Escape, Backspace and the
//     device's back key (AC_BACK), not repeated, are the back key. Where the
//     platform's Habits say so, the window's focus and minimising and the
//     app's going to the background and back switch the program off and on,
//     closing the window ends the program, and F11 or Alt+Enter switch the
//     window to the full screen and back.
//   - frame(elapsedMs): one picture of the screen. The output is made anew
//     first if it has outgrown the screen, then the events that arrived are
//     handled, the clock moves by the time passed (at most a quarter
//     second: a long stall is not played back at once), the stage is drawn
//     and presented. Once the first frame is on the screen the sound device
//     is opened (looking for one can take a tenth of a second; the menu
//     plays nothing at first, so nothing is missed) and the memory the
//     first frame was painted in is handed back.
//   - setActive(active): the program loses or regains focus, once for each
//     change however often it is told.
//   - backKey(): the back key from outside SDL (a page's back button).
//   - adoptFirstFrame(batch): takes the pictures of the first frame painted
//     ahead (Renderer::prepaint) while the window was being opened.
//
// What a platform provides (a Shell::Platform, and around it the entry point)
//   - SDL started (SdlVideo), a window (openWindow) and an SDL renderer
//     drawing into it (openWindowRenderer, or one of its own as the
//     browser's canvas has); window() and output() give them to the shell,
//     present() shows what was drawn. Where SDL does it all, WindowPlatform
//     is the whole Platform.
//   - openAudio(): its sound output, asked for once, after the first frame.
//   - The program: its System (the device's requests: keep awake, web
//     addresses, quit), its Store (where progress is kept) and its stage
//     size, made before the shell and started before its first frame; the
//     shell only drives it.
//   - The main loop: whoever owns it measures the real time between two
//     frames (FrameClock) and calls frame(elapsedMs) for every picture the
//     screen shows (the desktop's own loop with vsync; the browser's
//     animation frames).
//   - Optionally: outputOutgrown()/remakeOutput() for an output that must
//     be made again at another size, pictureKeeper() for pictures kept
//     from an earlier start, firstFrameShown(), ending() to stop a frame
//     after its events, and Habits for the window events it leaves to the
//     shell.
//
// A platform leaves out of the shell what only it has: where the store
// lives, who owns the main loop, and what arrives from outside SDL (a
// page's visibility and back button come through setActive and backKey).

#include "PointerInput.h"
#include "app/Program.h"
#include "platform/audio/Sound.h"
#include "platform/render/KeptPictures.h"
#include "platform/render/PaintBatch.h"
#include "platform/render/Renderer.h"

#include <SDL.h>

#include <memory>

namespace plonkaro {

class Shell {
public:
    // Which of SDL's window and app events the shell acts on. A browser
    // page hears of its visibility itself (even while no frame runs), may
    // not close itself, and is put to the full screen by the browser.
    struct Habits {
        bool windowFocus = true; // focus, minimising, background and foreground switch the program
        bool windowClose = true; // SDL_QUIT asks the program to end
        bool fullscreenKeys = true;
    };

    class Platform {
    public:
        virtual ~Platform() = default;

        virtual SDL_Window* window() = 0;
        // The SDL renderer that draws into the window; the same one until
        // remakeOutput().
        virtual SDL_Renderer* output() = 0;
        // Shows what was drawn since the last present.
        virtual void present() = 0;
        // The device's sound output, asked for once, after the first frame.
        virtual std::unique_ptr<Audio> openAudio() = 0;

        // True when the output must be made again (at the screen's new
        // size); the shell lets go of every texture of the old one first.
        virtual bool outputOutgrown() { return false; }
        virtual void remakeOutput() {}
        // Where the renderer keeps pictures between starts; null for none.
        virtual PictureKeeper* pictureKeeper() { return nullptr; }
        // Called once the first frame was presented.
        virtual void firstFrameShown() {}
        // True once the program is to end on this platform: a frame then
        // stops after its events, drawing nothing more.
        virtual bool ending() const { return false; }
    };

    // The program must be started before the first frame; it and the
    // platform outlive the shell.
    Shell(Platform& platform, Program& program, Habits habits);
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // Takes the first frame's pictures when they were painted for an
    // output of the size this one has now; otherwise they are dropped.
    void adoptFirstFrame(PaintBatch firstFrame);

    void handle(const SDL_Event& event);
    void frame(double elapsedMs);
    // True when the program's focus changed.
    bool setActive(bool active);
    void backKey();

    Program& program() { return program_; }
    const Renderer& renderer() const { return *renderer_; }

    // The longest step of the clock in one frame.
    static constexpr double kLongestStepMs = 250.0;

private:
    std::unique_ptr<Renderer> makeRenderer();
    void handleKey(const SDL_KeyboardEvent& key);
    void handleWindow(const SDL_WindowEvent& window);
    void toggleFullscreen();

    Platform& platform_;
    Program& program_;
    Habits habits_;
    std::unique_ptr<Renderer> renderer_; // made again with the output
    PointerInput input_;
    bool presented_ = false;
    bool active_ = true;
};

} // namespace plonkaro
