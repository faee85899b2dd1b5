#pragma once

#include "Signal.h"

#include <string>

namespace plonkaro {

// What the program asks of the device it runs on. The desktop build talks
// to SDL; the headless runner records the requests.
class System {
public:
    virtual ~System() = default;

    // Keep the screen from dimming or locking while the program is in front.
    virtual void keepAwake() = 0;
    // Open a web address in the browser, in a new window.
    virtual void openUrl(const std::string& url) = 0;
    // Ask the program to end; the main loop stops after the current event.
    virtual void quit() = 0;
    // A hint that now is a good moment to give memory back. May do nothing.
    virtual void reclaimMemory() = 0;
    // A short buzz of the device's vibration motor, where it has one: none
    // on the desktop.
    virtual void vibrate(int ms) { (void)ms; }

    // The application loses focus (background, screen lock) and regains it.
    Signal<> deactivated;
    Signal<> activated;
};

} // namespace plonkaro
