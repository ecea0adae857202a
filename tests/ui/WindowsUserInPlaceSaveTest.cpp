// A document in a folder whose access list takes no new files, while the
// document itself may be written: the save writes into the file itself and
// keeps the old text in the settings folder until the new one is whole.
// Run as an ordinary user (Wine keeps an access list in the Unix
// permissions, which root passes).

#include "support/UiTestSupport.h"

#include "core/document/Document.h"
#include "core/document/Recovery.h"
#include "platform/FileSystem.h"

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <QDir>
#include <QFile>

#include <string>
#include <vector>

namespace {

bool SetAccessList(const QString& path, const wchar_t* text, bool isProtected)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(text, SDDL_REVISION_1, &descriptor, nullptr))
        return false;
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL list = nullptr;
    ::GetSecurityDescriptorDacl(descriptor, &present, &list, &defaulted);
    std::wstring wide = QDir::toNativeSeparators(path).toStdWString();
    const DWORD result = ::SetNamedSecurityInfoW(
        wide.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | (isProtected ? PROTECTED_DACL_SECURITY_INFORMATION : 0),
        nullptr, nullptr, list, nullptr);
    ::LocalFree(descriptor);
    return result == ERROR_SUCCESS;
}

class WindowsUserInPlaceSaveTest : public TestSupport::WindowsFixture {
protected:
    void TearDown() override
    {
        Platform::SetInPlaceKeeper({});
        SetAccessList(documentFolder.path(), L"D:(A;OICI;FA;;;WD)", false);
        WindowsFixture::TearDown();
    }
};

TEST_F(WindowsUserInPlaceSaveTest, TheOldTextIsKeptUntilTheNewOneIsWhole)
{
    const QString document = TempPath(QStringLiteral("моя программа.cpp"));
    TestSupport::WriteBytes(document, "old text\r\n");
    // The document may be written; its folder takes no new files.
    ASSERT_TRUE(SetAccessList(document, L"D:P(A;;FA;;;WD)", true));
    ASSERT_TRUE(SetAccessList(documentFolder.path(), L"D:P(D;;0x6;;;WD)(A;OICI;FA;;;WD)", true));
    ASSERT_FALSE(Platform::CanCreateFilesIn(QDir::toNativeSeparators(documentFolder.path()).toStdString()));

    const std::string settings = ExeDir().toStdString();
    const Platform::InPlaceKeeper real = Routines::OldTextKeeper(settings);
    std::vector<std::string> events;
    const std::string path = QDir::toNativeSeparators(document).toStdString();
    Platform::SetInPlaceKeeper({[&](const std::string& saved, const std::string& oldBytes) {
                                    events.push_back("keep " + oldBytes);
                                    const std::string kept = real.keep(saved, oldBytes);
                                    events.push_back("notice " + Routines::RecoveryMessage({kept + "\t" + saved}));
                                    return kept;
                                },
                                [&](const std::string& kept) {
                                    events.push_back("release " + TestSupport::ReadBytes(document));
                                    real.release(kept);
                                }});

    Routines::SaveDocument(path, "new", {});

    EXPECT_EQ(TestSupport::ReadBytes(document), "new\r\n");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], "keep old text\r\n");
    EXPECT_NE(events[1].find(path), std::string::npos) << events[1];
    EXPECT_EQ(events[2], "release new\r\n");
    // Once whole, neither the copy nor the notice is left.
    EXPECT_FALSE(QFile::exists(ExeDir() + QStringLiteral("zevra-recovery.cpp")));
    EXPECT_TRUE(Routines::TakeRecoveryNotice(settings).empty());
}

} // namespace
