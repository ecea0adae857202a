// A pupil's program for the task tests' Windows run, which does what its own
// file name says ("sum.exe" adds two numbers of its input, "loop.exe" never
// ends …), since a test run passes no arguments.
#include <windows.h>

#include <conio.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string OwnName()
{
    char path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string name(path, length);
    name = name.substr(name.find_last_of('\\') + 1);
    return name.substr(0, name.find('.'));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "sleep") == 0) {
        ::Sleep(60000);
        return 0;
    }
    const std::string mode = OwnName();
    if (mode == "sum" || mode == "keywait") {
        long a = 0, b = 0;
        if (std::scanf("%ld %ld", &a, &b) != 2)
            return 2;
        std::printf("%ld\n", a + b);
        std::fflush(stdout);
        if (mode == "keywait")
            _getch(); // the console has no window and no keys
        return 0;
    }
    if (mode == "loop")
        for (volatile int i = 0;; i = i + 1) {
        }
    if (mode == "crash") {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    }
    if (mode == "flood") {
        static char line[1025];
        std::memset(line, 'x', 1024);
        line[1024] = '\n';
        for (int i = 0; i < 100 * 1024; ++i)
            std::fwrite(line, 1, sizeof line, stdout);
        return 0;
    }
    if (mode == "cp866") {
        std::fputs("\x8f\xe0\xa8\xa2\xa5\xe2\n", stdout); // «Привет» in CP866
        return 0;
    }
    if (mode == "exit3")
        return 3;
    if (mode == "children") {
        char path[MAX_PATH];
        ::GetModuleFileNameA(nullptr, path, MAX_PATH);
        std::string line = std::string("\"") + path + "\" sleep";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
            return 4;
        std::printf("%lu\n", static_cast<unsigned long>(info.dwProcessId));
        std::fflush(stdout);
        for (;;)
            ::Sleep(1000);
    }
    return 5;
}
