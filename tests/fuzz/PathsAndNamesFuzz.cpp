// The path rules, the build names and the completion word on any text: the
// parts fit together again, a name is never cut inside a character, and the
// word around the caret is a whole run of word bytes, with at most a "#" in
// front.
#include "FuzzSupport.h"

#include "core/build/BuildNames.h"
#include "core/document/CompletionWord.h"
#include "core/PathRules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string path(reinterpret_cast<const char*>(data) + 1, size - 1);

    const std::string name = Routines::ExtractFileName(path);
    const std::string dir = Routines::ExtractFileDir(path);
    const std::string ext = Routines::ExtractFileExt(path);
    FUZZ_CHECK(path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0);
    for (const char c : name)
        FUZZ_CHECK(!Routines::IsPathDelimiter(c));
    // The folder is the path before the name, without its last delimiter
    // unless that is all the folder has (a root).
    const std::string before = path.substr(0, path.size() - name.size());
    FUZZ_CHECK(dir.size() <= before.size() && before.compare(0, dir.size(), dir) == 0);
    FUZZ_CHECK(before.size() - dir.size() <= 1);
    FUZZ_CHECK(before.empty() == dir.empty());
    // The extension ends the name, begins with its last dot, and is never the
    // whole name when that begins with the dot.
    if (!ext.empty()) {
        FUZZ_CHECK(ext[0] == '.' && ext.size() < name.size() + (name[0] != '.'));
        FUZZ_CHECK(name.compare(name.size() - ext.size(), ext.size(), ext) == 0);
        FUZZ_CHECK(ext.find('.', 1) == std::string::npos);
    }

    // The program name: the source name without the kind's characters.
    for (const auto kind : {Routines::DocumentKind::C, Routines::DocumentKind::Cpp, Routines::DocumentKind::Header}) {
        const std::string base = Routines::BaseName(name, kind);
        FUZZ_CHECK(name.compare(0, base.size(), base) == 0);
        if (FuzzSupport::IsWellFormedUtf8(name)) {
            FUZZ_CHECK(FuzzSupport::IsWellFormedUtf8(base));
            const std::size_t cut = static_cast<std::size_t>(Routines::CutLength(kind));
            const std::size_t characters = FuzzSupport::CountCharacters(name);
            FUZZ_CHECK(FuzzSupport::CountCharacters(base) == (characters > cut ? characters - cut : 0));
        }
    }

    // The completion word at a caret given by the first byte.
    const std::size_t caret = data[0];
    const auto range = Routines::CompletionWordAt(path, caret);
    FUZZ_CHECK(range.start <= range.end && range.end <= path.size());
    FUZZ_CHECK(range.start <= std::min(caret, path.size()) && std::min(caret, path.size()) <= range.end);
    const std::size_t run = range.start < range.end && path[range.start] == '#' ? range.start + 1 : range.start;
    for (std::size_t i = run; i < range.end; ++i)
        FUZZ_CHECK(Routines::IsCompletionWordByte(path[i]));
    FUZZ_CHECK(range.end == path.size() || !Routines::IsCompletionWordByte(path[range.end]));
    FUZZ_CHECK(run != range.start || range.start == 0 || !Routines::IsCompletionWordByte(path[range.start - 1]));
    return 0;
}
