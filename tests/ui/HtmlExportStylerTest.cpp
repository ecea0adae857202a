// The HTML export styles the text with the core's styler: the page is the
// one the editor's own lexer styles would give, byte for byte, and the
// editor's styling is left as it was (nothing styled by the export).

#include "ui/editor/EditorSetup.h"
#include "ui/editor/EditorText.h"
#include "ui/editor/HtmlExporter.h"
#include "ui/widgets/TextConversion.h"

#include "core/html/HtmlPage.h"

#include <gtest/gtest.h>

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <memory>
#include <string>

namespace {

std::uint32_t Rgb(const QColor& colour)
{
    return static_cast<std::uint32_t>(colour.rgb()) & 0xFFFFFFu;
}

class HtmlExportStylerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        editor = std::make_unique<QsciScintilla>();
        lexer = new QsciLexerCPP(editor.get());
        Ui::ConfigureEditor(editor.get(), lexer);
        exporter = Ui::NewSynExporterHTML1(lexer, editor.get());
    }

    // The page made from the lexer's own styles of the whole text.
    std::string PageFromLexerStyles(const std::string& text)
    {
        editor->SendScintilla(QsciScintilla::SCI_COLOURISE, 0UL, -1L);
        std::string styled(2 * text.size() + 2, '\0');
        editor->SendScintilla(QsciScintilla::SCI_GETSTYLEDTEXT, 0UL, static_cast<long>(text.size()), styled.data());
        styled.resize(2 * text.size());
        Routines::HtmlPageSettings settings;
        settings.title = Ui::ToUtf8(exporter->Title);
        settings.fontName = Ui::ToUtf8(exporter->FontName);
        settings.fontColour = Rgb(exporter->FontColor);
        settings.fontPixels = exporter->FontPixels;
        settings.htmlFontSize = exporter->HtmlFontSize;
        settings.tabWidth = editor->tabWidth();
        Routines::HtmlStyleLooks looks;
        for (int style = 0; style < static_cast<int>(looks.size()); ++style) {
            const QFont font = lexer->font(style);
            looks[style] = Routines::HtmlLook{Rgb(lexer->color(style)), font.bold(), font.italic()};
        }
        return Routines::HtmlPage(settings, styled, looks);
    }

    std::unique_ptr<QsciScintilla> editor;
    QsciLexerCPP* lexer = nullptr;
    Ui::HtmlExporter* exporter = nullptr;
};

TEST_F(HtmlExportStylerTest, PageIsTheOneOfTheLexersStylesAndTheEditorsStylingStaysAsItWas)
{
    std::string text;
    for (int i = 0; i < 200; ++i) {
        text += "#include <stdio.h> /* заголовок */\r\n#define M(a) \\\r\n  ((a) + 1)\r\n"
                "int main() { // главная \\\r\n продолжение\r\n"
                "    const char* s = \"строка \\\" \" u8\"ю\" R\"x(сырая\r\n)x\" L'c' 'q\r\n"
                "    double d = .5e+3 + 0x1F + 1'000 + 12_km; x = a / b; y = /re[/]/g;\r\n"
                "    /** @param x документ */ return \xD0 $x @\"v\"\"w\";\r\n}\r\n";
    }
    Ui::SetWholeText(editor.get(), text);
    const long styledBefore = editor->SendScintilla(QsciScintilla::SCI_GETENDSTYLED);
    ASSERT_LT(styledBefore, static_cast<long>(text.size())); // the export would have styled the rest

    exporter->ExportAll(editor.get());
    const std::string page = exporter->Buffer();

    EXPECT_EQ(editor->SendScintilla(QsciScintilla::SCI_GETENDSTYLED), styledBefore);
    EXPECT_TRUE(page == PageFromLexerStyles(text)); // no dump of the pages on failure
}

} // namespace
