#pragma once

#include "platform/display/Sprite.h"
#include "platform/runtime/Scheduler.h"

#include <string>
#include <utility>
#include <vector>

namespace plonkaro {

// The back key's event: a handler that cancels it keeps the navigator from
// going back.
struct BackKeyEvent {
    bool cancelled = false;
    void preventDefault() { cancelled = true; }
};

// A named control of a view, as the headless runner and the tests see it.
struct NamedControl {
    std::string name;
    Node* node;
};

// One screen of the program, shown by the Navigator. A view covers the
// stage; its background (if set) is drawn over the whole stage and catches
// presses that hit nothing else, so a press anywhere reaches the view.
//
// Its life, as the navigator drives it: constructed, preinitialize, added
// to the stage (addedToStage), slid in, viewActivate. When another view
// covers it: viewDeactivate, its own timers stopped and its frame handlers
// unbound, slid out, destroyed (destruction policy "auto": a covered view
// is made anew when it is shown again). A view that another one replaces
// while it is still sliding in is covered without being activated.
class View : public Sprite {
public:
    enum class DestructionPolicy { Auto, Never };

    View(int stageWidth, int stageHeight) : stageWidth_(stageWidth), stageHeight_(stageHeight) {}

    virtual std::string className() const = 0;

    std::string title;
    bool actionBarVisible = true;
    DestructionPolicy destructionPolicy = DestructionPolicy::Auto;

    int stageWidth() const { return stageWidth_; }
    int stageHeight() const { return stageHeight_; }

    void setBackgroundColor(std::uint32_t rgb) {
        graphics().clear();
        graphics().fillRect({0, 0, static_cast<float>(stageWidth_), static_cast<float>(stageHeight_)}, {rgb, 1});
    }

    // The view's named controls, for scripts: its fields by name, and
    // members' controls as "member.control".
    virtual std::vector<NamedControl> controls() { return {}; }

    Signal<> preinitialize;
    Signal<> addedToStage;
    Signal<> viewActivate;
    Signal<> viewDeactivate;
    Signal<BackKeyEvent&> backKeyPressed;

    // Stops every timer the view owns; the navigator does this when it
    // covers the view.
    void stopOwnTimers() {
        for (Timer* timer : ownTimers_) timer->stop();
    }

protected:
    // Names a timer of the view's own, which must live as long as the view.
    void ownTimer(Timer& timer) { ownTimers_.push_back(&timer); }

private:
    std::vector<Timer*> ownTimers_;
    int stageWidth_;
    int stageHeight_;
};

} // namespace plonkaro
