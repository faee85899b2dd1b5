#include "Navigator.h"

#include <algorithm>
#include "platform/base/Assert.h"
#include <cmath>

namespace plonkaro {

Navigator::Navigator(Stage& stage, Scheduler& scheduler, ViewClasses classes)
    : stage_(stage), scheduler_(scheduler), classes_(std::move(classes)) {}

Navigator::~Navigator() {
    transition_.reset();
    if (top_) top_->removeFromParent();
}

std::shared_ptr<View> Navigator::create(const std::string& className) {
    if (!knows(className)) return nullptr;
    std::shared_ptr<View> view = classes_.create(className);
    if (!view) return nullptr;
    view->preinitialize.emit();
    return view;
}

void Navigator::setFirstView(const std::string& className) {
    auto view = create(className);
    if (!view) return;
    stack_ = {className};
    top_ = view;
    stage_.viewLayer().addChild(view);
    view->addedToStage.emit();
    view->viewActivate.emit();
}

void Navigator::pushView(const std::string& className) { requests_.push_back({Request::Kind::Push, className}); }

void Navigator::popView() { requests_.push_back({Request::Kind::Pop, {}}); }

void Navigator::backKey() {
    if (transition_ || !top_) return;
    auto view = top_; // the handlers may ask for anything; the view stays until flush
    BackKeyEvent event;
    view->backKeyPressed.emit(event);
    if (!event.cancelled) popView();
}

void Navigator::flush() {
    if (flushing_ || transition_ || requests_.empty()) return;
    flushing_ = true;
    bool forward = true;
    if (applyRequests(forward)) show(create(stack_.back()), forward);
    PLONKARO_ASSERT(!stack_.empty());
    flushing_ = false;
}

bool Navigator::applyRequests(bool& forward) {
    bool changed = false;
    while (!requests_.empty()) {
        const Request request = requests_.front();
        requests_.pop_front();
        if (request.kind == Request::Kind::Push) {
            if (!knows(request.className)) continue;
            stack_.push_back(request.className);
            changed = true;
            forward = true;
        } else if (stack_.size() > 1) {
            // The first view is never popped: the stack always holds the view shown.
            stack_.pop_back();
            changed = true;
            forward = false;
        }
    }
    return changed;
}

void Navigator::show(std::shared_ptr<View> view, bool forward) {
    if (!view) return;
    // One slide at a time: requests made during a slide wait for its end.
    PLONKARO_ASSERT(!transition_);
    std::shared_ptr<View> old = std::move(top_);
    top_ = view;
    if (old) cover(*old);
    stage_.viewLayer().addChild(view);
    view->addedToStage.emit();
    transition_ = std::make_unique<Transition>(Transition{old, forward, scheduler_.now()});
    stage_.setInputBlocked(true);
    place(0);
    scheduler_.frame.bind(this, &Navigator::onFrame);
}

// A covered view only slides out: it hears no more frames, its timers
// stop, and so nothing of it can act (ask for a view, start a sound) after
// another view has taken its place.
void Navigator::cover(View& view) {
    view.viewDeactivate.emit();
    scheduler_.frame.unbindAll(&view);
    view.stopOwnTimers();
}

void Navigator::place(double progress) {
    if (!transition_ || !top_) return;
    // Ease out: fast at first, settling gently.
    const double eased = 1 - std::pow(1 - std::clamp(progress, 0.0, 1.0), 3);
    const float width = static_cast<float>(stage_.width());
    const float direction = transition_->forward ? 1.0f : -1.0f;
    top_->x = direction * width * static_cast<float>(1 - eased);
    if (transition_->from) transition_->from->x = -direction * width * static_cast<float>(eased);
}

void Navigator::onFrame() {
    if (!transition_) return;
    const double progress = (scheduler_.now() - transition_->startedAt) / kSlideMs;
    if (progress >= 1) {
        finishTransition();
    } else {
        place(progress);
    }
}

void Navigator::finishTransition() {
    scheduler_.frame.unbind(this, &Navigator::onFrame);
    place(1);
    std::shared_ptr<View> old = std::move(transition_->from);
    transition_.reset();
    if (old) old->removeFromParent();
    old.reset(); // a covered view is destroyed (destruction policy "auto")
    stage_.setInputBlocked(false);
    top_->x = 0;
    // Requests made during the slide (a loss of focus, say) have already
    // replaced the view that slid in: it goes without ever being activated,
    // so it starts nothing.
    bool forward = true;
    if (applyRequests(forward)) {
        if (auto next = create(stack_.back())) {
            show(std::move(next), forward);
            return;
        }
    }
    auto view = top_;
    view->viewActivate.emit();
    flush();
}

} // namespace plonkaro
