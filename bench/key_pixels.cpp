// The X side of the window benches: synthetic key presses through XTest and the pixels a window
// changes in answer, seen through the DAMAGE extension, so every terminal is timed the same way
// from outside, by the X server's own account of its drawing. It reads one command a line on its
// standard input and answers one line each:
//   find <pid> <timeout ms>           "window <id> <width> <height>", the largest mapped top-level
//                                      window of that process
//   focus <id>                         "ok": raised and given the keyboard
//   quiet <id> <quiet ms> <timeout ms> "ok" once the window has drawn nothing for <quiet ms>
//   key <id> <keysym> <timeout ms>     "pixels <us> <pressed us> <area>": the key pressed and let
//                                      go, and the time from the press to the first drawing that
//                                      changed a pixel; <pressed us> is wall-clock time, as other
//                                      processes' traces give theirs; <area> is the number of
//                                      pixels that drawing covered
//   appear <rrggbb> <timeout ms>       "ready", then "found <ns>" (CLOCK_MONOTONIC) once a pixel of
//                                      that colour is on the screen
// Errors answer "error <why>". Drawing that leaves every pixel as it was (a blink drawn over
// itself, an expose) does not count.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::int64_t now_ns(clockid_t clock = CLOCK_MONOTONIC)
{
    timespec ts {};
    clock_gettime(clock, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

struct ImageDeleter {
    void operator()(XImage* image) const { XDestroyImage(image); }
};
using Image = std::unique_ptr<XImage, ImageDeleter>;

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

class Probe {
public:
    explicit Probe(Display* display) : m_display(display)
    {
        int error = 0;
        m_has_damage = XDamageQueryExtension(m_display, &m_damage_event, &error);
        int xtest_event = 0, major = 0, minor = 0;
        m_has_xtest = XTestQueryExtension(m_display, &xtest_event, &error, &major, &minor);
    }

    bool usable() const { return m_has_damage && m_has_xtest; }

    std::string find(unsigned long pid, int timeout_ms)
    {
        const Atom pid_atom = XInternAtom(m_display, "_NET_WM_PID", False);
        const std::int64_t deadline = now_ns() + std::int64_t(timeout_ms) * 1'000'000;
        do {
            Window best = 0;
            long best_area = 0;
            XWindowAttributes best_attrs {};
            Window root_return = 0, parent = 0;
            Window* children = nullptr;
            unsigned count = 0;
            XQueryTree(m_display, DefaultRootWindow(m_display), &root_return, &parent, &children, &count);
            for (unsigned i = 0; i < count; ++i) {
                XWindowAttributes attrs {};
                if (!XGetWindowAttributes(m_display, children[i], &attrs) || attrs.map_state != IsViewable)
                    continue;
                if (window_pid(children[i], pid_atom) != pid)
                    continue;
                const long area = long(attrs.width) * attrs.height;
                if (area > best_area) {
                    best = children[i];
                    best_area = area;
                    best_attrs = attrs;
                }
            }
            if (children)
                XFree(children);
            if (best)
                return "window " + std::to_string(best) + " " + std::to_string(best_attrs.width) + " "
                    + std::to_string(best_attrs.height);
            wait_events(50);
        } while (now_ns() < deadline);
        return "error no mapped window of that process";
    }

    std::string focus(Window window)
    {
        XRaiseWindow(m_display, window);
        XSetInputFocus(m_display, window, RevertToParent, CurrentTime);
        XSync(m_display, False);
        return "ok";
    }

    std::string quiet(Window window, int quiet_ms, int timeout_ms)
    {
        watch(window);
        const std::int64_t deadline = now_ns() + std::int64_t(timeout_ms) * 1'000'000;
        std::int64_t last = now_ns();
        while (now_ns() < deadline) {
            if (!take_damage().empty())
                last = now_ns();
            if (now_ns() - last >= std::int64_t(quiet_ms) * 1'000'000)
                return "ok";
            wait_events(10);
        }
        return "error the window kept drawing";
    }

    std::string key(Window window, const std::string& keysym_name, int timeout_ms)
    {
        const KeySym keysym = XStringToKeysym(keysym_name.c_str());
        const KeyCode code = keysym == NoSymbol ? 0 : XKeysymToKeycode(m_display, keysym);
        if (code == 0)
            return "error unknown key " + keysym_name;
        watch(window);
        XWindowAttributes attrs {};
        if (!XGetWindowAttributes(m_display, window, &attrs))
            return "error the window is gone";
        Image before(XGetImage(m_display, window, 0, 0, attrs.width, attrs.height, AllPlanes, ZPixmap));
        if (!before)
            return "error the window cannot be read";
        (void)take_damage();

        const std::int64_t pressed = now_ns();
        const std::int64_t pressed_wall = now_ns(CLOCK_REALTIME);
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        XFlush(m_display);
        const std::int64_t deadline = pressed + std::int64_t(timeout_ms) * 1'000'000;
        while (now_ns() < deadline) {
            const auto rects = take_damage();
            const std::int64_t seen = now_ns();
            for (const Rect& r : rects) {
                if (!changed(window, *before, r, attrs))
                    continue;
                long area = 0;
                for (const Rect& drawn : rects)
                    area += long(drawn.width) * drawn.height;
                return "pixels " + std::to_string((seen - pressed) / 1000) + " " + std::to_string(pressed_wall / 1000)
                    + " " + std::to_string(area);
            }
            wait_events(1);
        }
        return "error no pixel changed";
    }

    std::string appear(std::uint32_t rgb, int timeout_ms)
    {
        const Window root = DefaultRootWindow(m_display);
        watch(root);
        (void)take_damage();
        std::cout << "ready" << std::endl;
        XWindowAttributes attrs {};
        XGetWindowAttributes(m_display, root, &attrs);
        const std::int64_t deadline = now_ns() + std::int64_t(timeout_ms) * 1'000'000;
        while (now_ns() < deadline) {
            auto rects = take_damage();
            if (!rects.empty()) {
                const std::int64_t seen = now_ns();
                if (holds_colour(root, bounds(rects, attrs), rgb))
                    return "found " + std::to_string(seen);
            }
            wait_events(5);
        }
        return "error the colour never appeared";
    }

private:
    unsigned long window_pid(Window window, Atom pid_atom)
    {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        unsigned long pid = 0;
        if (XGetWindowProperty(
                m_display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data)
                == Success
            && data) {
            if (items == 1 && format == 32)
                pid = *reinterpret_cast<unsigned long*>(data);
            XFree(data);
        }
        return pid;
    }

    void watch(Window window)
    {
        if (m_watched == window)
            return;
        if (m_damage)
            XDamageDestroy(m_display, m_damage);
        m_damage = XDamageCreate(m_display, window, XDamageReportRawRectangles);
        m_watched = window;
        XSync(m_display, False);
    }

    // The rectangles drawn since the last call.
    std::vector<Rect> take_damage()
    {
        std::vector<Rect> rects;
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type != m_damage_event + XDamageNotify)
                continue;
            const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(event);
            if (d.drawable == m_watched)
                rects.push_back({ d.area.x, d.area.y, d.area.width, d.area.height });
        }
        return rects;
    }

    void wait_events(int ms)
    {
        if (XPending(m_display))
            return;
        pollfd fd { ConnectionNumber(m_display), POLLIN, 0 };
        poll(&fd, 1, ms);
    }

    static Rect clip(Rect r, const XWindowAttributes& attrs)
    {
        const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
        const int x1 = std::min(r.x + r.width, attrs.width), y1 = std::min(r.y + r.height, attrs.height);
        return { x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0) };
    }

    static Rect bounds(const std::vector<Rect>& rects, const XWindowAttributes& attrs)
    {
        int x0 = rects[0].x, y0 = rects[0].y, x1 = x0 + rects[0].width, y1 = y0 + rects[0].height;
        for (const Rect& r : rects) {
            x0 = std::min(x0, r.x);
            y0 = std::min(y0, r.y);
            x1 = std::max(x1, r.x + r.width);
            y1 = std::max(y1, r.y + r.height);
        }
        return clip({ x0, y0, x1 - x0, y1 - y0 }, attrs);
    }

    bool changed(Window window, XImage& before, Rect r, const XWindowAttributes& attrs)
    {
        r = clip(r, attrs);
        return any_pixel(window, r,
            [&](int x, int y, unsigned long pixel) { return pixel != XGetPixel(&before, r.x + x, r.y + y); });
    }

    bool holds_colour(Window window, Rect r, std::uint32_t rgb)
    {
        return any_pixel(window, r, [&](int, int, unsigned long pixel) { return (pixel & 0xffffff) == rgb; });
    }

    // Whether any pixel of the window's rectangle, read now, passes `test` (x, y within r).
    template<typename Test>
    bool any_pixel(Window window, Rect r, Test test)
    {
        if (r.width == 0 || r.height == 0)
            return false;
        Image now(XGetImage(m_display, window, r.x, r.y, unsigned(r.width), unsigned(r.height), AllPlanes, ZPixmap));
        if (!now)
            return false;
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x)
                if (test(x, y, XGetPixel(now.get(), x, y)))
                    return true;
        return false;
    }

    Display* m_display;
    bool m_has_damage = false;
    bool m_has_xtest = false;
    int m_damage_event = 0;
    Damage m_damage = 0;
    Window m_watched = 0;
};

// X errors (a window that went away between two requests) answer as failed requests, never end
// the probe.
int ignore_errors(Display*, XErrorEvent*)
{
    return 0;
}

} // namespace

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::cout << "error cannot open the display" << std::endl;
        return 1;
    }
    XSetErrorHandler(ignore_errors);
    Probe probe(display);
    if (!probe.usable()) {
        std::cout << "error the display lacks XTest or DAMAGE" << std::endl;
        return 1;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string command;
        in >> command;
        std::string answer;
        if (command == "find") {
            unsigned long pid = 0;
            int timeout = 0;
            in >> pid >> timeout;
            answer = probe.find(pid, timeout);
        } else if (command == "focus") {
            Window window = 0;
            in >> window;
            answer = probe.focus(window);
        } else if (command == "quiet") {
            Window window = 0;
            int quiet = 0, timeout = 0;
            in >> window >> quiet >> timeout;
            answer = probe.quiet(window, quiet, timeout);
        } else if (command == "key") {
            Window window = 0;
            std::string keysym;
            int timeout = 0;
            in >> window >> keysym >> timeout;
            answer = probe.key(window, keysym, timeout);
        } else if (command == "appear") {
            std::string colour;
            int timeout = 0;
            in >> colour >> timeout;
            answer = probe.appear(std::uint32_t(std::strtoul(colour.c_str(), nullptr, 16)), timeout);
        } else {
            answer = "error unknown command " + command;
        }
        std::cout << answer << std::endl;
    }
    XCloseDisplay(display);
    return 0;
}
