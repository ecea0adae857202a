// The HTML export of the menu "Сервис": the page that SynExporterHTML1
// writes for the editor's text, the save dialog SaveDialog_html, and the
// export's own message when the page cannot be written.

#include "support/UiTestSupport.h"

#include "ui/editor/EditorFolding.h"
#include "ui/editor/EditorText.h"
#include "ui/editor/HtmlExporter.h"
#include "ui/forms/Unit1Export.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>

#include <map>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// What the dialog showed when it was answered.
struct DialogSeen {
    QString directory;
    QString proposed;
    bool shown = false;
};

class HtmlExportTest : public TestSupport::WindowsFixture {
protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        Ui::SetExportMessageHook([this](QWidget*, const QString& text) { messages << text; });
        Start();
        editor = Form1->SynEdit1;
    }

    void TearDown() override
    {
        Ui::SetExportMessageHook({});
        WindowsFixture::TearDown();
    }

    // Runs the menu command, answering the dialog with path (empty: cancel).
    DialogSeen Export(const QString& path)
    {
        DialogSeen seen;
        QFileDialog* dialog = Form1->SaveDialog_html;
        TestSupport::WhenDialogShown([&seen, dialog, path](QDialog* shown) {
            ASSERT_EQ(shown, dialog);
            seen.shown = true;
            seen.directory = dialog->directory().absolutePath();
            // The name field as the pupil sees it (selectedFiles() adds the suffix).
            auto* nameField = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(nameField, nullptr);
            seen.proposed = nameField->text();
            if (path.isEmpty()) {
                dialog->reject();
                return;
            }
            nameField->setText(path); // typed, as selectFile leaves a focused field alone
            static_cast<QDialog*>(dialog)->accept();
        });
        Form1->MenuItem(QStringLiteral("MenuItem31"))->trigger();
        return seen;
    }

    std::string ExportedPage(const std::string& text)
    {
        Ui::SetWholeText(editor, text);
        const QString path = TempPath(QStringLiteral("page.html"));
        Export(path);
        return TestSupport::ReadBytes(path);
    }

    // The class of every span and the style sheet's rule of every class.
    static std::map<std::string, std::string> SpanRules(const std::string& page)
    {
        std::map<std::string, std::string> rules;
        const QString html = QString::fromStdString(page);
        QRegularExpression rule(QStringLiteral("\\.(z\\d+) \\{ ([^}]*)\\}"));
        for (auto match = rule.globalMatch(html); match.hasNext();) {
            const auto found = match.next();
            rules[found.captured(1).toStdString()] = found.captured(2).trimmed().toStdString();
        }
        return rules;
    }

    // The rule of the span that holds the token, with the blanks after it;
    // empty when the token stands unstyled.
    static std::string RuleOfToken(const std::string& page, const std::string& escapedToken)
    {
        const std::map<std::string, std::string> rules = SpanRules(page);
        QRegularExpression span(QStringLiteral("<span class=\"(z\\d+)\">") +
                                QRegularExpression::escape(QString::fromStdString(escapedToken)) +
                                QStringLiteral("\\s*</span>"));
        const auto found = span.match(QString::fromStdString(page));
        if (!found.hasMatch())
            return {};
        const auto rule = rules.find(found.captured(1).toStdString());
        return rule == rules.end() ? "(no rule)" : rule->second;
    }

    std::string ExpectedRule(int style) const
    {
        const QsciLexerCPP* lexer = Form1->SynCppSyn1;
        std::string rule = "color: " + lexer->color(style).name().toStdString() + ";";
        if (lexer->font(style).bold())
            rule += " font-weight: bold;";
        if (lexer->font(style).italic())
            rule += " font-style: italic;";
        return rule;
    }

    // The page's text as a browser shows it: only spans inside, entities
    // resolved, line breaks as LF.
    static std::string ShownText(const std::string& page)
    {
        const std::string start = "<pre><font face=\"Courier New\" size=\"3\" color=\"#000000\">";
        const std::size_t from = page.find(start);
        const std::size_t to = page.rfind("</font></pre>");
        if (from == std::string::npos || to == std::string::npos)
            return "(no text block)";
        QString inside = QString::fromStdString(page.substr(from + start.size(), to - from - start.size()));
        inside.remove(QRegularExpression(QStringLiteral("<span class=\"z\\d+\">|</span>")));
        if (inside.contains(QLatin1Char('<')))
            return "(markup inside the text)";
        inside.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        for (const auto& [entity, character] : std::map<QString, QString>{{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""},
                                                                          {"&#39;", "'"}, {"&#9216;", "\u2400"}, {"&#65533;", "\uFFFD"}})
            inside.replace(entity, character);
        inside.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        return inside.toStdString();
    }

    QsciScintilla* editor = nullptr;
    QStringList messages;
};

TEST_F(HtmlExportTest, PageCarriesTitleFontAndTheHighlightersLooksPerTokenKind)
{
    // A colour changed at run time shows that the page follows the editor's
    // own highlighter, not a copy of its colours.
    QsciLexerCPP* lexer = Form1->SynCppSyn1;
    lexer->setColor(QColor(0x12, 0x34, 0x56), QsciLexerCPP::Number);
    QFont keywordFont = lexer->font(QsciLexerCPP::Keyword);
    keywordFont.setBold(true);
    lexer->setFont(keywordFont, QsciLexerCPP::Keyword);
    QFont commentFont = lexer->font(QsciLexerCPP::Comment);
    commentFont.setItalic(true);
    lexer->setFont(commentFont, QsciLexerCPP::Comment);
    const std::string page = ExportedPage("#include <stdio.h>\n"
                                          "// note\n"
                                          "int main() { return 42; } /* block */\n"
                                          "char* s = \"text\";\n");
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\r\n", 0), 0u);
    EXPECT_NE(page.find("<meta charset=\"UTF-8\">"), std::string::npos);
    EXPECT_NE(page.find("<title>File_export_html</title>"), std::string::npos);
    EXPECT_NE(page.find("body { color: #000000; font-family: 'Courier New', monospace; font-size: 13px; }"), std::string::npos);
    EXPECT_NE(page.find("<font face=\"Courier New\" size=\"3\" color=\"#000000\">"), std::string::npos);
    EXPECT_EQ(page.find("background"), std::string::npos);
    EXPECT_EQ(page.find("bgcolor"), std::string::npos);

    EXPECT_EQ(RuleOfToken(page, "#include &lt;stdio.h&gt;"), ExpectedRule(QsciLexerCPP::PreProcessor));
    EXPECT_EQ(RuleOfToken(page, "// note"), ExpectedRule(QsciLexerCPP::CommentLine));
    EXPECT_EQ(RuleOfToken(page, "/* block */"), ExpectedRule(QsciLexerCPP::Comment));
    EXPECT_EQ(RuleOfToken(page, "int"), ExpectedRule(QsciLexerCPP::Keyword));
    EXPECT_EQ(RuleOfToken(page, "42"), "color: #123456;");
    EXPECT_NE(ExpectedRule(QsciLexerCPP::Keyword).find("font-weight: bold;"), std::string::npos);
    EXPECT_NE(ExpectedRule(QsciLexerCPP::Comment).find("font-style: italic;"), std::string::npos);
    EXPECT_EQ(RuleOfToken(page, "&quot;text&quot;"), ExpectedRule(QsciLexerCPP::DoubleQuotedString));
    EXPECT_EQ(ShownText(page), "#include <stdio.h>\n// note\nint main() { return 42; } /* block */\nchar* s = \"text\";\n");
}

// A text with every kind of token, blank and line break, markup, controls,
// malformed UTF-8 and the characters a page must not carry raw.
std::string GoldenPageText()
{
    return std::string("#include <stdio.h>\n"
                       "#define MAX(a, b) ((a) > (b) ? (a) : (b))\r\n"
                       "/* \u0431\u043b\u043e\u043a\n   comment */\n"
                       "// \u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440 & <tag> \"q\" 'c'\r"
                       "int main(void)\n"
                       "{\n"
                       "\tint x = 0x1F + 42;\t/* tab */\n"
                       "\t\tchar c = '\\n';\n"
                       "    const char* s = \"a<b>&\\\"\";\n"
                       "\n"
                       "\tif (x >= 1 && x <= 2) return 1;\n") +
           "\x1B[0m \x7F " + std::string(1, '\0') + " \xFF\xC0\x80 " +
           "\u202E" + "dir" + "\u202C \u0098 \uFDD0 \xEF\xBF\xBE \u00A0\u00E9\U0001D11E\n" +
           "\treturn 0;\n"
           "}";
}

// The page of a fixed text, byte for byte, so that any change of the page's
// form shows here first.
TEST_F(HtmlExportTest, PageOfAFixedTextIsTheStoredPage)
{
    const std::string page = ExportedPage(GoldenPageText());
    const std::string expected =
        TestSupport::ReadBytes(QStringLiteral(ZEVRA_FIXTURES_DIR "/html/styled_page.html"));
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(page == expected) << "page as exported:\n" << page;
}

// A file read as CP1251 (its 0x98 has no character there and becomes the C1
// control U+0098), indented with tabs and blanks, and a direction control
// typed into it: the page keeps the editor's tab width and shows both
// controls instead of obeying or carrying them.
TEST_F(HtmlExportTest, PageOfACp1251ReadFileKeepsTabsAndShowsInvisibleControls)
{
    const QString source = TempPath(QStringLiteral("prog.cpp"));
    TestSupport::WriteBytes(source, "int main()\r\n{\r\n\tint a = 1;\t// tab\r\n    int b = 2;\t// four blanks\r\n"
                                    "\tif (a)\r\n\t\treturn 0; // \x98\r\n}\r\n");
    TestSupport::AnswerFileDialog(Form1->OpenDialog1, source);
    Form1->SpeedButton6->click();
    Form1->MenuItem(QStringLiteral("MenuItem43"))->trigger();
    ASSERT_NE(Ui::WholeText(editor).find("\u0098"), std::string::npos);
    editor->insertAt(QString(QChar(0x202E)) + QStringLiteral("x = 1;"), 3, 29); // at the end of "    int b = 2;\t// four blanks"

    const QString path = TempPath(QStringLiteral("prog.html"));
    Export(path);
    const std::string page = TestSupport::ReadBytes(path);
    EXPECT_NE(page.find("tab-size: " + std::to_string(editor->tabWidth()) + ";"), std::string::npos);
    EXPECT_EQ(editor->tabWidth(), 4);
    EXPECT_NE(page.find("\n\t<span"), std::string::npos); // the tabs stay tabs
    EXPECT_NE(page.find("// four blanks<span class=\"zctl\">RLO</span>x = 1;"), std::string::npos);
    EXPECT_NE(page.find("// <span class=\"zctl\">SOS</span>"), std::string::npos);
    EXPECT_EQ(page.find("\u202E"), std::string::npos);
    EXPECT_EQ(page.find("\u0098"), std::string::npos);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(errors->messages.isEmpty());
}

TEST_F(HtmlExportTest, HostileTextIsShownAsTextAndRunsNothing)
{
    const std::string text = std::string("</pre><script>alert('x')</script>\n") + "a\tb & c\n" +
                             std::string("nul:") + '\0' + "!\n" + "// Привет, мир \"q\"\r\n" + "bad:\xFF\xC0\x80.";
    const std::string page = ExportedPage(text);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find('\0'), std::string::npos);
    EXPECT_EQ(ShownText(page), std::string("</pre><script>alert('x')</script>\na\tb & c\nnul:\u2400!\n"
                                           "// Привет, мир \"q\"\nbad:\uFFFD\uFFFD\uFFFD."));
}

TEST_F(HtmlExportTest, AMegabyteLineExportsWhole)
{
    std::string line(1 << 20, 'x');
    for (std::size_t i = 0; i < line.size(); i += 64)
        line[i] = '<';
    const std::string page = ExportedPage("int a; // " + line);
    EXPECT_TRUE(ShownText(page) == "int a; // " + line); // no dump of a megabyte on failure
}

TEST_F(HtmlExportTest, FoldingCoversTheWholeTextAfterTheExport)
{
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "void f" + std::to_string(i) + "() {\n    int a;\n}\n";
    ExportedPage(text);
    const int lastHeader = 3 * 2999;

    // The end of the text, shown after the export, folds by a click.
    editor->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    editor->viewport()->grab();
    Ui::CollapseBlock(editor, lastHeader);
    EXPECT_TRUE(Ui::IsBlockCollapsed(editor, lastHeader));
    Ui::ExpandBlock(editor, lastHeader);

    // The commands on the whole text fold every block.
    Ui::FoldToLevel(editor, 1);
    for (const int header : {0, 3 * 1500, lastHeader})
        EXPECT_TRUE(Ui::IsBlockCollapsed(editor, header)) << header;
}

TEST_F(HtmlExportTest, DialogOpensInFileDirEveryTimeWithTheProposedNameAndFilter)
{
    QFileDialog* dialog = Form1->SaveDialog_html;
    EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("html"));
    EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("Документ HTML (*.htm,*.html) (*.htm *.html)")});
    EXPECT_EQ(Form1->SynExporterHTML1->DefaultFilter, QStringLiteral("Документ HTML (*.htm,*.html)|*.htm;*.html"));
    EXPECT_EQ(Form1->SynExporterHTML1->objectName(), QStringLiteral("SynExporterHTML1"));
    EXPECT_EQ(Form1->SynExporterHTML1->Highlighter, Form1->SynCppSyn1);

    // Untitled: FileDir is a lone delimiter, the root folder (on Windows, of
    // the current drive).
    DialogSeen seen = Export(QString());
    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(QDir(seen.directory).isRoot()) << seen.directory.toStdString();
    EXPECT_EQ(seen.proposed, QStringLiteral("File_export_html"));

    state.FileDir = QDir::toNativeSeparators(documentFolder.path()).toStdString() + state.PathDelim;
    seen = Export(TempPath(QStringLiteral("first.html")));
    EXPECT_EQ(seen.directory, documentFolder.path());
    EXPECT_EQ(seen.proposed, QStringLiteral("File_export_html"));

    state.FileDir = QDir::toNativeSeparators(exeFolder.path()).toStdString() + state.PathDelim;
    seen = Export(QString());
    EXPECT_EQ(seen.directory, exeFolder.path());
    EXPECT_EQ(seen.proposed, QStringLiteral("File_export_html"));
}

TEST_F(HtmlExportTest, NameWithoutExtensionGetsHtmlAndCancelWritesNothing)
{
    Ui::SetWholeText(editor, "int x;");
    Export(QString());
    EXPECT_TRUE(QDir(documentFolder.path()).isEmpty());

    Export(TempPath(QStringLiteral("страница")));
    EXPECT_TRUE(QFile::exists(TempPath(QStringLiteral("страница.html"))));
    Export(TempPath(QStringLiteral("old.htm")));
    EXPECT_TRUE(QFile::exists(TempPath(QStringLiteral("old.htm"))));

    // A second export replaces the page's content.
    TestSupport::WriteBytes(TempPath(QStringLiteral("old.htm")), std::string(100000, 'z'));
    Export(TempPath(QStringLiteral("old.htm")));
    EXPECT_TRUE(TestSupport::ReadBytes(TempPath(QStringLiteral("old.htm"))) == Form1->SynExporterHTML1->Buffer());
    EXPECT_EQ(QDir(documentFolder.path()).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(errors->messages.isEmpty());
}

TEST_F(HtmlExportTest, FailedWriteShowsTheExportMessageOnceAndTheProgramGoesOn)
{
    Ui::SetWholeText(editor, "int x;");
    Export(TempPath(QStringLiteral("нет папки/page.html")));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Ошибка при сохранении файла")});

    TestSupport::WriteBytes(TempPath(QStringLiteral("file")), "x"); // a file where the page's folder would be
    Export(TempPath(QStringLiteral("file/page.html")));
    EXPECT_EQ(messages.size(), 2);
    EXPECT_TRUE(errors->messages.isEmpty()); // not the standard error box

    // The program goes on: the next export works.
    Export(TempPath(QStringLiteral("ok.html")));
    EXPECT_TRUE(QFile::exists(TempPath(QStringLiteral("ok.html"))));
    EXPECT_EQ(messages.size(), 2);
}

#ifndef _WIN32 // Windows: an access list denies writing (WindowsUserHtmlExportTest)
TEST_F(HtmlExportTest, ReadOnlyFolderShowsTheExportMessageOnce)
{
    if (TestSupport::RerunAsOrdinaryUser())
        return; // root writes into read-only folders
    const QString folder = documentFolder.path() + QStringLiteral("/закрыта");
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    Export(QDir::toNativeSeparators(folder + QStringLiteral("/page.html")));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Ошибка при сохранении файла")});
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/page.html")));
}
#endif

} // namespace
