#pragma once

#include "View.h"
#include "platform/display/Stage.h"
#include "platform/runtime/Scheduler.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plonkaro {

// The one stack of views. Entries are light, just class names: only the
// top view exists, and a view that comes back to the top is made anew.
//
// push and pop are requests: they are carried out by flush(), which the
// program calls after the handlers of every event have returned, so a
// handler may ask for a pop and a push and then tear its own view down.
// Every change of the top view slides the new view in over about 300 ms;
// input waits (is dropped) while the slide runs, and requests made during
// a slide are carried out when it ends; a view that they replace before
// its slide has ended is never activated. A covered view is silenced at
// once (no frames, its own timers stopped) and only slides out.
class Navigator : public Receiver {
public:
    // The view classes the navigator can show, by name.
    struct ViewClasses {
        std::function<bool(const std::string& className)> has;
        std::function<std::shared_ptr<View>(const std::string& className)> create;
    };
    static constexpr double kSlideMs = 300;

    Navigator(Stage& stage, Scheduler& scheduler, ViewClasses classes);
    ~Navigator() override;

    // Shows the first view at once, without a slide.
    void setFirstView(const std::string& className);

    void pushView(const std::string& className);
    void popView();

    // The device's back key: the top view's handlers first; unless one of
    // them cancels the event, the navigator goes back one view.
    void backKey();

    // Carries out the queued requests.
    void flush();

    bool transitionRunning() const { return static_cast<bool>(transition_); }
    const std::vector<std::string>& stack() const { return stack_; }
    View* activeView() const { return top_.get(); }
    // The application sets the classes once, before the first view.
    void setViewClasses(ViewClasses classes) { classes_ = std::move(classes); }

    // A push of a class that is not known is dropped.
    bool knows(const std::string& className) const { return classes_.has && classes_.has(className); }

private:
    struct Request {
        enum class Kind { Push, Pop } kind;
        std::string className;
    };
    struct Transition {
        std::shared_ptr<View> from;
        bool forward; // a push slides in from the right, a pop from the left
        double startedAt;
    };

    std::shared_ptr<View> create(const std::string& className);
    // Carries the queued requests over to the stack; true when it changed,
    // with the direction of the last change in forward.
    bool applyRequests(bool& forward);
    void cover(View& view);
    void show(std::shared_ptr<View> view, bool forward);
    void onFrame();
    void finishTransition();
    void place(double progress);

    Stage& stage_;
    Scheduler& scheduler_;
    ViewClasses classes_;
    std::vector<std::string> stack_;
    std::deque<Request> requests_;
    std::shared_ptr<View> top_;
    std::unique_ptr<Transition> transition_;
    bool flushing_ = false;
};

} // namespace plonkaro
