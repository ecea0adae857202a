// What the access lists of Windows must stop, tried as an ordinary user (the
// binary runs as one: Wine keeps an access list in the Unix permissions,
// which root passes): the HTML export into a folder whose access list
// denies writing.

#include "support/UiTestSupport.h"

#include "ui/editor/EditorText.h"
#include "ui/forms/Unit1Export.h"

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <QAction>
#include <QDir>
#include <QFile>

namespace {

// Denies everyone to add or change files in folder, keeping the rest.
bool DenyWriting(const QString& folder)
{
    // D:P — a protected list; deny write-like rights, allow everything else.
    const wchar_t* text = L"D:P(D;OICI;0x116;;;WD)(A;OICI;FA;;;WD)";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(text, SDDL_REVISION_1, &descriptor, nullptr))
        return false;
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL list = nullptr;
    ::GetSecurityDescriptorDacl(descriptor, &present, &list, &defaulted);
    std::wstring path = QDir::toNativeSeparators(folder).toStdWString();
    const DWORD result = ::SetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT,
                                                 DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                                                 nullptr, list, nullptr);
    ::LocalFree(descriptor);
    return result == ERROR_SUCCESS;
}

// Gives the folder back to everyone, so that it can be removed.
void AllowEverything(const QString& folder)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(A;OICI;FA;;;WD)", SDDL_REVISION_1, &descriptor, nullptr))
        return;
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL list = nullptr;
    ::GetSecurityDescriptorDacl(descriptor, &present, &list, &defaulted);
    std::wstring path = QDir::toNativeSeparators(folder).toStdWString();
    ::SetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, list, nullptr);
    ::LocalFree(descriptor);
}

class WindowsUserHtmlExportTest : public TestSupport::WindowsFixture {
protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        Ui::SetExportMessageHook([this](QWidget*, const QString& text) { messages << text; });
        Start();
    }
    void TearDown() override
    {
        Ui::SetExportMessageHook({});
        WindowsFixture::TearDown();
    }

    // Runs the menu command, typing path into the dialog.
    void Export(const QString& path)
    {
        TestSupport::AnswerFileDialog(Form1->SaveDialog_html, path);
        Form1->MenuItem(QStringLiteral("MenuItem31"))->trigger();
    }

    QStringList messages;
};

TEST_F(WindowsUserHtmlExportTest, FolderThatDeniesWritingShowsTheExportMessageOnce)
{
    Ui::SetWholeText(Form1->SynEdit1, "int x;");
    const QString folder = documentFolder.path() + QStringLiteral("/закрыта");
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(DenyWriting(folder));
    Export(QDir::toNativeSeparators(folder + QStringLiteral("/page.html")));
    const bool written = QFile::exists(folder + QStringLiteral("/page.html"));
    AllowEverything(folder);

    EXPECT_EQ(messages, QStringList{QStringLiteral("Ошибка при сохранении файла")});
    EXPECT_FALSE(written);
    EXPECT_TRUE(errors->messages.isEmpty());

    // The program goes on: an export into an open folder works.
    Export(TempPath(QStringLiteral("ok.html")));
    EXPECT_TRUE(QFile::exists(TempPath(QStringLiteral("ok.html"))));
    EXPECT_EQ(messages.size(), 1);
}

} // namespace
