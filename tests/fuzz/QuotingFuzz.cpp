// Quoting of one name for each receiver: the receiver's own rules read the
// quoted text back as that one name and nothing else, and a name that needs
// no quoting comes back unchanged.
#include "FuzzSupport.h"
#include "ReceiverRules.h"

#include "base/ShellWords.h"
#include "core/build/Quoting.h"

using Routines::CommandSyntax;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string name(reinterpret_cast<const char*>(data), size);
    if (name.find('\0') != std::string::npos)
        return 0;

    // sh, as a word after a command; and our own reader of a line's first word.
    const std::string sh = Routines::QuoteForSh(name);
    const auto words = ReceiverRules::ShWords("x " + sh);
    FUZZ_CHECK(words.has_value());
    FUZZ_CHECK(*words == (ReceiverRules::Words{"x", name}));
    const auto first = Routines::FirstShellWord(sh + " rest");
    FUZZ_CHECK(first.text == name && first.end == sh.size());
    const bool plain = sh == name;
    FUZZ_CHECK(plain == (ReceiverRules::ShWords(name) == ReceiverRules::Words{name}));

    // A Windows program's arguments, and a cmd row. Windows names hold no
    // quote; the argument rules are checked with quotes all the same.
    const std::string argument = Routines::QuoteFor(CommandSyntax::WindowsCommandLine, name);
    FUZZ_CHECK(ReceiverRules::WindowsArguments("x " + argument) == (ReceiverRules::Words{"x", name}));
    if (name.find_first_of("\"\r\n") == std::string::npos) {
        const std::string row = Routines::QuoteFor(CommandSyntax::CmdBatch, name);
        const auto passed = ReceiverRules::CmdPassedLine("x " + row);
        FUZZ_CHECK(passed.has_value());
        FUZZ_CHECK(ReceiverRules::WindowsArguments(*passed) == (ReceiverRules::Words{"x", name}));
        FUZZ_CHECK(argument == name || argument.front() == '"');
    }
    return 0;
}
