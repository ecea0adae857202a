/*
 * Recognises xterm by its resolved file name and prepares an environment whose character type is
 * UTF-8. WithUtf8CharacterType lets the first non-empty locale variable decide and changes only a
 * copy, so the caller's list stays as it was.
 */
#include "platform/TerminalSettings.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

namespace Platform {
namespace {

std::string BaseNameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool NamesUtf8(std::string locale)
{
    // Lower case makes "UTF-8" and "utf8" spellings both match; unsigned char keeps the argument
    // within the range tolower accepts.
    std::transform(locale.begin(), locale.end(), locale.begin(), [](unsigned char c) { return std::tolower(c); });
    return locale.find("utf-8") != std::string::npos || locale.find("utf8") != std::string::npos;
}

// The value of name in environment, or empty.
std::string ValueOf(const std::vector<std::string>& environment, const std::string& name)
{
    for (const std::string& entry : environment) {
        // The '=' test stops LANG from matching "LANGUAGE=ru", and the size test keeps that index
        // inside the entry.
        if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=')
            return entry.substr(name.size() + 1);
    }
    return {};
}

void Set(std::vector<std::string>& environment, const std::string& name, const std::string& value)
{
    // Every old entry goes first, so duplicates cannot leave a stale value beside the new one.
    std::erase_if(environment, [&](const std::string& entry) { return entry.starts_with(name + "="); });
    environment.push_back(name + "=" + value);
}

} // namespace

bool IsXterm(const std::string& path)
{
    char* resolved = ::realpath(path.c_str(), nullptr);
    // realpath gives null when the path cannot be resolved; the name as given is then judged.
    const std::string target = resolved ? resolved : path;
    std::free(resolved);
    const std::string name = BaseNameOf(target);
    return name == "xterm" || name == "lxterm" || name == "uxterm";
}

const std::vector<std::string>& XtermOptions()
{
    static const std::vector<std::string> options{"-fa", "DejaVu Sans Mono", "-fs", "12", "-geometry", "100x30"};
    return options;
}

std::vector<std::string> WithUtf8CharacterType(const std::vector<std::string>& environment)
{
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const std::string value = ValueOf(environment, name);
        // A variable set to nothing counts as unset, so the next one is asked.
        if (value.empty())
            continue;
        if (NamesUtf8(value))
            return environment;
        break; // the first one set decides
    }
    // With only LANG=ru_RU.KOI8-R, LC_CTYPE=C.UTF-8 is added and LANG still governs the other
    // categories; with LC_ALL=C, LC_ALL itself is replaced.
    std::vector<std::string> changed = environment;
    // LC_ALL overrides every category: only a UTF-8 value there helps.
    Set(changed, ValueOf(environment, "LC_ALL").empty() ? "LC_CTYPE" : "LC_ALL", "C.UTF-8");
    return changed;
}

} // namespace Platform
