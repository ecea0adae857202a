// Starts a program under X and prints, as "map SECONDS idle SECONDS peak_kib N",
// when its first top-level window was mapped, when it then fell idle (its CPU
// time unchanged for a quarter of a second after the map) and its peak memory
// (VmHWM) at that moment; then ends it. With --timeout, a program that has
// not mapped a window after that many seconds is ended and the probe exits 3.
//   zevra_map_probe [--timeout SECONDS] PROGRAM [ARGUMENTS...]

#include <X11/Xlib.h>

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
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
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
    double mapped = -1;
    while (mapped < 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && !event.xmap.override_redirect)
            mapped = Since(start);
    }
    long ticks = CpuTicks(child);
    Clock::time_point lastChange = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - lastChange).count() < 0.25) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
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
    std::printf("map %.4f idle %.4f peak_kib %ld\n", mapped, idle, peak);
    XCloseDisplay(display);
    return 0;
}
