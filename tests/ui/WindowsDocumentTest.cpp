// A CP866 document in a folder with Cyrillic letters and blanks, opened from
// the command line and saved through the real main window of the Windows
// build: the bytes come back exactly, CR LF included, and the save replaces
// the file on disk without leaving anything beside it.

#include "support/UiTestSupport.h"
#include "support/WindowsTestSupport.h"

#include <gmock/gmock.h>

#include <Qsci/qsciscintilla.h>

#include <QToolButton>

namespace {

using namespace WindowsTestSupport;
using ::testing::ElementsAre;

// Every CP866 letter and sign above 127 in a comment, with CR LF line ends.
std::string Cp866Document()
{
    std::string high;
    for (int byte = 0x80; byte <= 0xFF; ++byte)
        high += static_cast<char>(byte);
    return "// \x8f\xe0\xa8\xa2\xa5\xe2\r\n// " + high + "\r\nint main()\r\n{\r\n}\r\n";
}

class WindowsDocumentTest : public TestSupport::WindowsFixture {
protected:
    TempFolder pupil{"Ученик"};
    std::string folder = pupil.MakeFolder("Папка с пробелом");
    std::string path = folder + "\\моя программа.cpp";
};

TEST_F(WindowsDocumentTest, CyrillicPathOpensAndSavesByteExact)
{
    WriteBytes(path, Cp866Document());
    Start({QString::fromStdString(path)});

    EXPECT_EQ(Form1->windowTitle().toStdString(), path);
    EXPECT_TRUE(Form1->SynEdit1->text().startsWith(QStringLiteral("// Привет")));
    EXPECT_EQ(Form1->SynEdit1->eolMode(), QsciScintilla::EolWindows);

    // Changed behind the program's back: Save writes the editor's text over it.
    WriteBytes(path, "changed elsewhere");
    Form1->SpeedButton4->click();

    EXPECT_EQ(ReadBytes(path), Cp866Document());
    EXPECT_THAT(FolderEntries(folder), ElementsAre("моя программа.cpp"));
    EXPECT_TRUE(errors->messages.isEmpty());
}

} // namespace
