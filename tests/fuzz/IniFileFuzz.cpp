// The INI reader and writer on any text: read, write, read again gives the
// same values and the same text again; storing gcc.ini's two values keeps
// every other readable value and reads back as stored.
#include "FuzzSupport.h"

#include "core/settings/GccIni.h"
#include "core/settings/IniFile.h"

using Routines::IniFile;

namespace {

// Every value a reader finds, section and key as the file spells them.
void ExpectSameValues(const IniFile& before, const IniFile& after, const char* exceptSection)
{
    for (const IniFile::Section& section : before.Sections()) {
        if (!section.hasHeader || (exceptSection && Routines::EqualsIgnoringAsciiCase(section.name, exceptSection)))
            continue;
        for (const IniFile::Line& line : section.lines) {
            if (line.isKey)
                FUZZ_CHECK(after.Value(section.name, line.key) == before.Value(section.name, line.key));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto fields = FuzzSupport::Fields(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), 2);
    const std::string& text = fields[0];

    const IniFile read = IniFile::Parse(text);
    const std::string written = read.Text();
    const IniFile again = IniFile::Parse(written);
    ExpectSameValues(read, again, nullptr);
    ExpectSameValues(again, read, nullptr);
    FUZZ_CHECK(again.Text() == written);

    // gcc.ini: a directory without a line break and any mode.
    const std::string& dir = fields[1];
    if (dir.find_first_of("\r\n") != std::string::npos)
        return 0;
    const std::int64_t mode = static_cast<std::int8_t>(data[0]);
    const IniFile stored = IniFile::Parse(Routines::GccIniTextWith(text, dir, mode));
    FUZZ_CHECK(stored.Value("System", "DirGCC") == dir);
    FUZZ_CHECK(stored.Value("System", "activ_compil") == std::to_string(mode));
    ExpectSameValues(read, stored, "System");
    return 0;
}
