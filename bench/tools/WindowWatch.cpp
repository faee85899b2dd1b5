#include "WindowWatch.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

namespace plonkaro::bench {

namespace {

struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};

// A window can be gone before its damage object is made or dropped; such
// errors say nothing about the watched program.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

} // namespace

struct WindowWatch::Impl {
    std::unique_ptr<Display, DisplayCloser> display;
    Window root = 0;
    int damageEvent = 0;
    std::set<Window> created; // top-level windows made since the last reset
    // Those of them that are mapped now, and since when. A program may map
    // a first window and replace it before it draws (SDL does so when its
    // renderer needs another visual): the window that counts is the one
    // that is drawn into, and its map is the one that is timed.
    std::map<Window, Clock::time_point> mapped;
    Sighting sighting;

    void handle(const XEvent& e, Clock::time_point at) {
        if (e.type == CreateNotify && e.xcreatewindow.parent == root) {
            created.insert(e.xcreatewindow.window);
            // Every drawing into the window from now on is reported.
            XDamageCreate(display.get(), e.xcreatewindow.window, XDamageReportRawRectangles);
        } else if (e.type == MapNotify && e.xmap.event == root && created.count(e.xmap.window)) {
            mapped.emplace(e.xmap.window, at);
        } else if (e.type == UnmapNotify && e.xunmap.event == root) {
            mapped.erase(e.xunmap.window);
        } else if (e.type == DestroyNotify && e.xdestroywindow.event == root) {
            mapped.erase(e.xdestroywindow.window);
        } else if (e.type == damageEvent + XDamageNotify && !sighting.drawn) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(e);
            const auto it = mapped.find(damage.drawable);
            if (it != mapped.end()) sighting = {it->second, at};
        }
    }
};

WindowWatch::WindowWatch() : impl_(std::make_unique<Impl>()) {
    impl_->display.reset(XOpenDisplay(nullptr));
    if (!impl_->display) throw std::runtime_error("cannot open the X display");
    Display* d = impl_->display.get();
    int damageError = 0;
    if (!XDamageQueryExtension(d, &impl_->damageEvent, &damageError)) {
        throw std::runtime_error("the X display has no Damage extension");
    }
    // The server reports damage only to clients that have agreed on a version.
    int major = 1, minor = 1;
    XDamageQueryVersion(d, &major, &minor);
    XSetErrorHandler(ignoreErrors);
    impl_->root = DefaultRootWindow(d);
    XSelectInput(d, impl_->root, SubstructureNotifyMask);
    XSync(d, False);
}

WindowWatch::~WindowWatch() = default;

void WindowWatch::reset() {
    Display* d = impl_->display.get();
    XSync(d, False);
    while (XPending(d) > 0) {
        XEvent e;
        XNextEvent(d, &e);
    }
    impl_->created.clear();
    impl_->mapped.clear();
    impl_->sighting = {};
}

WindowWatch::Sighting WindowWatch::await(Clock::time_point deadline) {
    Display* d = impl_->display.get();
    const int fd = ConnectionNumber(d);
    while (!impl_->sighting.drawn) {
        while (XPending(d) > 0) {
            XEvent e;
            XNextEvent(d, &e);
            impl_->handle(e, Clock::now());
        }
        if (impl_->sighting.drawn) break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000)));
    }
    return impl_->sighting;
}

} // namespace plonkaro::bench
