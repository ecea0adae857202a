// Documents: any file's bytes load as well-formed UTF-8 text, and saving
// that text gives the file's lines back with CR LF after each; any editor
// text that CP866 can hold saves and loads back as it was.
#include "FuzzSupport.h"

#include "core/text/CodePages.h"
#include "core/document/Document.h"

namespace {

// The file as the save writes it: every line, the last too, ending in CR LF.
std::string Canonical(std::string_view bytes)
{
    std::string out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        out.append(bytes.substr(start, i - start));
        out += "\r\n";
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size()) {
        out.append(bytes.substr(start));
        out += "\r\n";
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string eol = (data[0] & 1) ? "\r\n" : "\n";
    const auto codePage = (data[0] & 2) ? Routines::TextEncoding::Cp1251 : Routines::TextEncoding::Cp866;

    const std::string text = Routines::EditorTextFromFileBytes(bytes, eol, codePage);
    FUZZ_CHECK(FuzzSupport::IsWellFormedUtf8(text));
    if (codePage == Routines::TextEncoding::Cp866) {
        const std::string saved = Routines::FileBytesFromEditorText(text);
        // A file of one empty line loads as the empty text, as an empty file
        // does; the save keeps such a file's line break (see SaveDocument).
        if (Canonical(bytes) != "\r\n")
            FUZZ_CHECK(saved == Canonical(bytes));
        FUZZ_CHECK(Routines::EditorTextFromFileBytes(saved, eol) == text);
    }

    // Whatever encoding the load rule picks, a save in it reads back as the
    // same text in the same encoding.
    const Routines::LoadedDocument loaded = Routines::DocumentFromFileBytes(bytes, eol, codePage);
    const std::string resaved = Routines::FileBytesFromEditorText(loaded.text, loaded.encoding);
    const Routines::LoadedDocument again = Routines::DocumentFromFileBytes(resaved, eol, codePage);
    FUZZ_CHECK(again.text == loaded.text);
    FUZZ_CHECK(again.encoding.encoding == loaded.encoding.encoding);
    FUZZ_CHECK(again.encoding.byteOrderMark == loaded.encoding.byteOrderMark);
    // An empty text saves without a break, so there is no LF left to tell.
    FUZZ_CHECK(loaded.text.empty() || again.encoding.lfBreaks == loaded.encoding.lfBreaks);

    // The input as an editor text in CP866's characters, with the editor's breaks.
    const std::string editor = Routines::DecodeCp866(bytes);
    const std::string back = Routines::EditorTextFromFileBytes(Routines::FileBytesFromEditorText(editor), "\n");
    std::string expected;
    for (std::size_t i = 0; i < editor.size(); ++i) {
        if (editor[i] == '\r') {
            expected += '\n';
            if (i + 1 < editor.size() && editor[i + 1] == '\n')
                ++i;
        } else {
            expected += editor[i];
        }
    }
    FUZZ_CHECK(back == expected);
    return 0;
}
