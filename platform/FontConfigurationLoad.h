#pragma once
// Reading the system's font configuration is a good part of the start-up on
// Linux (fontconfig parses its configuration files and lists every font).
// It starts on a thread of its own as the program starts, while the
// application object is made, and is done before the first font is asked
// for. Windows has no such step: nothing happens there.

#include <thread>

namespace Platform {

class FontConfigurationLoad {
public:
    FontConfigurationLoad();
    ~FontConfigurationLoad();
    FontConfigurationLoad(const FontConfigurationLoad&) = delete;
    FontConfigurationLoad& operator=(const FontConfigurationLoad&) = delete;

    // Returns once the configuration is loaded.
    void Wait();

private:
    std::thread loading_;
};

} // namespace Platform
