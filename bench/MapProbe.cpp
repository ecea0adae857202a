// Starts a program under X and prints, as
// "map SECONDS idle SECONDS peak_kib N frame SECONDS", when its first
// top-level window was mapped, when it then fell idle (its CPU time unchanged
// for a quarter of a second after the map), its peak memory (VmHWM) at that
// moment, and when the first drawing into that window after the map reached
// the display (the X Damage extension's first report; -1 when none came);
// then ends it. With --timeout, a program that has
// not mapped a window after that many seconds is ended and the probe exits 3.
//   zevra_map_probe [--timeout SECONDS] PROGRAM [ARGUMENTS...]

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

long CpuTicks(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) { stime = std::stol(field); break; }
    }
    return utime + stime;
}

long PeakKib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

pid_t probed = 0;

// A window can be gone before the probe asks to watch it; such errors are
// expected and must not end the probe (Xlib's own handler exits).
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

void OnTimeout(int)
{
    kill(probed, SIGKILL);
    _exit(3);
}

} // namespace

int main(int argc, char* argv[])
{
    unsigned timeout = 0;
    if (argc > 2 && std::string(argv[1]) == "--timeout") {
        timeout = static_cast<unsigned>(std::stoul(argv[2]));
        argc -= 2;
        argv += 2;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreXError);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    int damageEvent = 0;
    int damageError = 0;
    const bool damage = XDamageQueryExtension(display, &damageEvent, &damageError);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    probed = child;
    if (timeout > 0) {
        signal(SIGALRM, OnTimeout);
        alarm(timeout);
    }
    // Each top-level window is watched for drawing from its creation on, so
    // that a paint right after the map is not missed.
    double mapped = -1;
    double frame = -1;
    Window shown = 0;
    auto takeEvent = [&](XEvent& event) {
        if (event.type == CreateNotify && damage && !event.xcreatewindow.override_redirect)
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
        else if (event.type == MapNotify && !event.xmap.override_redirect && mapped < 0) {
            mapped = Since(start);
            shown = event.xmap.window;
        } else if (damage && event.type == damageEvent + XDamageNotify) {
            const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
            if (mapped >= 0 && frame < 0 && notify.drawable == shown)
                frame = Since(start);
            XDamageSubtract(display, notify.damage, None, None);
        }
    };
    while (mapped < 0) {
        XEvent event;
        XNextEvent(display, &event);
        takeEvent(event);
    }
    long ticks = CpuTicks(child);
    Clock::time_point lastChange = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - lastChange).count() < 0.25) {
        std::this_thread::sleep_for(std::chrono::milliseconds(frame < 0 ? 1 : 10));
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            takeEvent(event);
        }
        const long now = CpuTicks(child);
        if (now != ticks) {
            ticks = now;
            lastChange = Clock::now();
        }
    }
    alarm(0);
    const double idle = std::chrono::duration<double>(lastChange - start).count();
    const long peak = PeakKib(child);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    std::printf("map %.4f idle %.4f peak_kib %ld frame %.4f\n", mapped, idle, peak, frame);
    XCloseDisplay(display);
    return 0;
}
