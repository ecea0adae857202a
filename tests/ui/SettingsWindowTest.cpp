// The settings window driven through its controls: which toolchain button is
// marked for each stored choice, what the buttons put into DirGCC and
// ToolchainMode, and what "Сохранить" writes to gcc.ini.

#include "support/UiTestSupport.h"

#include "platform/ConsoleProcess.h"
#include "ui/widgets/ConsoleProcessComponent.h"
#include "ui/forms/Unit2.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using TestSupport::WindowsFixture;

// The window becoming active again, as after a box over it closes.
void Activate()
{
    QEvent activation(QEvent::WindowActivate);
    // sendEvent delivers at once, so the window's handlers have run by the time this returns.
    QApplication::sendEvent(Form2, &activation);
}

// Types into Edit1 as the keyboard would (keyClicks cannot send Cyrillic).
void TypeIntoEdit1(const QString& text)
{
    Form2->Edit1->setFocus();
    // With everything selected, the first character replaces the old text instead of being added
    // to it.
    Form2->Edit1->selectAll();
    for (const QChar c : text) {
        // The key code is 0 because the line edit inserts the text the event carries; that is what
        // lets letters without a key code through.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(Form2->Edit1, &press);
    }
}

// Presses "..." and answers the chooser with folder, or cancels it.
void ChooseFolder(const QString& folder)
{
    // The answer is registered before the click, since the chooser has to be answered while it is
    // open.
    TestSupport::WhenDialogShown([folder](QDialog* dialog) {
        EXPECT_EQ(dialog, Form2->SelectDirectoryDialog1);
        // An empty folder stands for the pupil cancelling; callers pass {} for it.
        if (folder.isEmpty()) {
            dialog->reject();
            return;
        }
        // The folder is given both as the current directory and as the selection, so that accept()
        // has it as the chosen one.
        Form2->SelectDirectoryDialog1->setDirectory(folder);
        Form2->SelectDirectoryDialog1->selectFile(folder);
        dialog->accept();
    });
    QTest::mouseClick(Form2->Button2, Qt::LeftButton);
}

// Asks the three toolchain buttons only; RadioButton3 to RadioButton5 choose the encoding and form
// a group of their own.
QString MarkedToolchainButton()
{
    for (QRadioButton* button : {Form2->RadioButton1, Form2->RadioButton6, Form2->RadioButton2}) {
        if (button->isChecked())
            return button->objectName();
    }
    return QStringLiteral("none");
}


// Shared by all tests of the window: where gcc.ini lies, how the window is opened and closed
// around a test's actions, and how "<exe>" in expected texts is filled in.
class SettingsWindowTest : public WindowsFixture {
protected:
    // ExeDir() already ends with a separator, so the name is appended directly.
    QString IniPath() const { return ExeDir() + QStringLiteral("gcc.ini"); }
    std::string IniText() const { return TestSupport::ReadBytes(IniPath()); }

    // Opens the window with its toolbar button; while it is shown (and has
    // been activated), runs during(), then closes it unless during() did.
    void ShowSettings(const std::function<void()>& during = {})
    {
        // Without this flag a window that never opened would skip during() with all its checks,
        // and the test would still pass.
        bool shown = false;
        TestSupport::WhenDialogShown([&](QDialog* dialog) {
            shown = true;
            EXPECT_EQ(dialog, Form2);
            WaitForActivation();
            if (during)
                during();
            // during() may have closed the window itself with a button; otherwise it is closed
            // here, so that the click below can return.
            if (Form2->isVisible())
                Form2->close();
        });
        Form1->SpeedButton9->click();
        EXPECT_TRUE(shown);
    }

    // The platform delivers the activation of a shown window a little later;
    // the pupil's actions come after it.
    static void WaitForActivation()
    {
        // The number of rounds is bounded, so a platform that never activates the window gives a
        // failed check below instead of a hang.
        for (int round = 0; round < 1000 && !Form2->isActiveWindow(); ++round)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        // One more pass handles events that the activation itself has queued.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        EXPECT_TRUE(Form2->isActiveWindow());
    }

    // "<exe>MinGW" becomes the folder of the program followed by "MinGW". The folder differs from
    // run to run, so the tables cannot spell it out.
    QString Expand(const std::string& text) const
    {
        QString expanded = QString::fromStdString(text);
        return expanded.replace(QStringLiteral("<exe>"), ExeDir());
    }
};

// One visit to the window: the file before start-up, what the pupil does while
// it is shown, and everything checked once it has closed.
struct VisitCase {
    // Also the last part of the test's name, so it may hold letters and digits only and must not
    // repeat.
    const char* name;
    std::optional<std::string> iniBefore; // none: no gcc.ini
    // Gets the live state, so a case can check values while the window is still open.
    std::function<void(Routines::ProgramState&)> during; // empty: just close the window
    std::string dirGcc;                   // "<exe>" stands for ExeDir
    // Expected ToolchainMode in memory; it can differ from activ_compil in the file when nothing
    // was saved.
    std::int64_t mode;
    // Object name of the toolchain button that is checked after closing.
    const char* marked;
    std::string edit1;
    // If iniBefore is empty as well, the test demands that no gcc.ini has appeared.
    std::optional<std::string> iniAfter;  // none: unchanged
};

// Ends with a line break inside [System], so the encoding tests can append an OpenEncoding line to
// get the text they expect.
const std::string kMode1 = "[System]\r\nDirGCC=\r\nactiv_compil=1\r\n";
// Holds Cyrillic letters and a space, so a path damaged on its way through the field, the state or
// the file shows up.
const std::string kCyrillicDir = "/opt/Мой MinGW";

void PressSave()
{
    QTest::mouseClick(Form2->Button3, Qt::LeftButton);
}

void PressClose()
{
    QTest::mouseClick(Form2->Button1, Qt::LeftButton);
}

class SettingsVisitTest : public SettingsWindowTest, public ::testing::WithParamInterface<VisitCase> {};

TEST_P(SettingsVisitTest, LeavesTheExpectedStateAndFile)
{
    const VisitCase& c = GetParam();
    // Written before Start(), which reads the stored choice into the state.
    if (c.iniBefore)
        TestSupport::WriteBytes(IniPath(), *c.iniBefore);
    Start();
    ShowSettings([&] {
        if (c.during)
            c.during(state);
    });

    EXPECT_FALSE(Form2->isVisible());
    EXPECT_EQ(QString::fromStdString(state.DirGCC), Expand(c.dirGcc));
    EXPECT_EQ(state.ToolchainMode, c.mode);
    // The controls can still be asked after closing, because Form2 is hidden and not destroyed.
    EXPECT_EQ(MarkedToolchainButton(), QString::fromLatin1(c.marked));
    EXPECT_EQ(Form2->Edit1->text(), Expand(c.edit1));
    // Three outcomes: the new text the case names, the old bytes untouched, or still no file at
    // all.
    if (c.iniAfter)
        EXPECT_EQ(QString::fromStdString(IniText()), Expand(*c.iniAfter));
    else if (c.iniBefore)
        EXPECT_EQ(IniText(), *c.iniBefore);
    else
        EXPECT_FALSE(QFile::exists(IniPath()));
    EXPECT_TRUE(errors->messages.isEmpty()) << errors->messages.join(QStringLiteral("\n")).toStdString();
}

// Without a file the mode is 0, but a file whose [System] section lacks the mode gives 1. Mode 2
// puts the built-in folder into DirGCC whatever was stored, while the file keeps the old value
// until a save. Mode 7 fits none of the buttons, so the mark stays on RadioButton1, where it is
// when the window is made. In the last case the save also puts an empty line between the [Editor]
// and [System] sections.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsVisitTest,
    ::testing::Values(
        VisitCase{"NoFileShowsTheLayoutChoiceAndSavesModeZero", std::nullopt, [](Routines::ProgramState&) { PressSave(); }, "", 0, "RadioButton1", "",
                  "[System]\r\nDirGCC=\r\nactiv_compil=0\r\n"},
        VisitCase{"SectionWithoutModeMeansDefault", "[System]\r\nDirGCC=\r\n", {}, "", 1, "RadioButton1", "",
                  std::nullopt},
        VisitCase{"Mode2FindsTheBuiltInToolchainWhateverWasStored",
                  "[System]\r\nDirGCC=C:\\old\r\nactiv_compil=2\r\n", {}, "<exe>MinGW", 2, "RadioButton6",
                  "<exe>MinGW", std::nullopt},
        VisitCase{"Mode3ShowsTheStoredFolder", "[System]\r\nDirGCC=" + kCyrillicDir + "\r\nactiv_compil=3\r\n",
                  {}, kCyrillicDir, 3, "RadioButton2", kCyrillicDir, std::nullopt},
        VisitCase{"Mode7MarksNothingAndShowsTheStoredFolder", "[System]\r\nDirGCC=/opt/x\r\nactiv_compil=7\r\n",
                  {}, "/opt/x", 7, "RadioButton1", "/opt/x", std::nullopt},
        VisitCase{"ChooserCancelledSetsMode3ThenActivationTakesTheField", kMode1,
                  [](Routines::ProgramState& state) {
                      TypeIntoEdit1(QStringLiteral("/typed"));
                      // {} cancels the chooser. The mode becomes 3 all the same, while the mark
                      // stays behind until the window is activated.
                      ChooseFolder({});
                      EXPECT_EQ(state.ToolchainMode, 3); // at once, with the field and DirGCC untouched
                      EXPECT_EQ(state.DirGCC, "");
                      EXPECT_EQ(Form2->Edit1->text(), QStringLiteral("/typed"));
                      EXPECT_EQ(MarkedToolchainButton(), QStringLiteral("RadioButton1"));
                      // In mode 3 activation copies the field into DirGCC and moves the mark to
                      // RadioButton2. With mode 1 it goes the other way and the field is filled
                      // from DirGCC.
                      Activate();
                      PressClose();
                  },
                  "/typed", 3, "RadioButton2", "/typed", std::nullopt},
        VisitCase{"TypedPathWithDefaultMarkedIsSavedWithMode1", kMode1,
                  [](Routines::ProgramState&) {
                      TypeIntoEdit1(QString::fromStdString(kCyrillicDir));
                      // Saving takes the field into DirGCC whichever button is marked, so the file
                      // gets the path together with activ_compil=1.
                      PressSave();
                  },
                  kCyrillicDir, 1, "RadioButton1", kCyrillicDir,
                  "[System]\r\nDirGCC=" + kCyrillicDir + "\r\nactiv_compil=1\r\n"},
        VisitCase{"BuiltInThenCloseLeavesTheFile", "[System]\r\nDirGCC=/opt/x\r\nactiv_compil=3\r\n",
                  [](Routines::ProgramState&) {
                      // The click changes the state at once; closing without a save then leaves
                      // mode 3 and /opt/x in the file.
                      QTest::mouseClick(Form2->RadioButton6, Qt::LeftButton);
                      PressClose();
                  },
                  "<exe>MinGW", 2, "RadioButton6", "<exe>MinGW", std::nullopt},
        VisitCase{"DefaultClearsTheFolder", "[System]\r\nDirGCC=/opt/x\r\nactiv_compil=3\r\n",
                  [](Routines::ProgramState&) { QTest::mouseClick(Form2->RadioButton1, Qt::LeftButton); }, "", 1, "RadioButton1", "",
                  std::nullopt},
        VisitCase{"ChooseFolderTakesTheTypedFieldWithoutChangingMode", kMode1,
                  [](Routines::ProgramState&) {
                      TypeIntoEdit1(QStringLiteral("/usr"));
                      // This button takes the field into DirGCC and gets the mark, yet the mode
                      // stays 1; in these cases it is the chooser that sets 3.
                      QTest::mouseClick(Form2->RadioButton2, Qt::LeftButton);
                  },
                  "/usr", 1, "RadioButton2", "/usr", std::nullopt},
        VisitCase{"SaveKeepsOtherSections", "[Editor]\r\nFont=Courier\r\n[System]\r\nDirGCC=\r\nactiv_compil=1\r\n",
                  [](Routines::ProgramState&) { QTest::mouseClick(Form2->RadioButton6, Qt::LeftButton); PressSave(); }, "<exe>MinGW", 2,
                  "RadioButton6", "<exe>MinGW",
                  "[Editor]\r\nFont=Courier\r\n\r\n[System]\r\nDirGCC=<exe>MinGW\r\nactiv_compil=2\r\n"}),
    [](const ::testing::TestParamInfo<VisitCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsWindowTest, LayoutCaptionsAndFonts)
{
    Start();
    Form2->show(); // captions are fitted when the window is first shown
    QApplication::processEvents();
    struct Placement {
        const char* name;
        QString caption;
        QRect geometry;
    };
    // Positions are relative to the parent widget, so RadioButton3 to RadioButton5 count from the
    // corner of Panel1 and not from that of the window.
    const Placement placements[] = {
        {"Label1", QStringLiteral("Компилятор MINGW:"), {16, 16, 135, 17}},
        {"RadioButton1", QStringLiteral("По умолчанию MINGW"), {16, 40, 150, 19}},
        {"RadioButton6", QStringLiteral("Встроенный MINGW"), {16, 64, 133, 19}},
        {"RadioButton2", QStringLiteral("Выбрать MINGW"), {16, 88, 112, 19}},
        {"Edit1", QString(), {16, 112, 360, 23}},
        {"Button2", QStringLiteral("..."), {384, 104, 48, 41}},
        {"Label3", QStringLiteral("Открывать файл в кодировке:"), {16, 144, 196, 17}},
        {"Panel1", QString(), {16, 168, 192, 81}},
        {"RadioButton3", QStringLiteral("CP866"), {8, 8, 53, 19}},
        {"RadioButton4", QStringLiteral("CP1251"), {8, 32, 59, 19}},
        {"RadioButton5", QStringLiteral("UTF8"), {8, 56, 46, 19}},
        {"Button3", QStringLiteral("Сохранить"), {184, 264, 123, 33}},
        {"Button1", QStringLiteral("Закрыть"), {309, 264, 123, 33}},
    };
    for (const Placement& p : placements) {
        // Looked up by object name, so a renamed control fails here.
        auto* widget = Form2->findChild<QWidget*>(QString::fromLatin1(p.name));
        ASSERT_NE(widget, nullptr) << p.name;
        // Labels and radio buttons grow to the right when the local font
        // needs more room for the caption; everything else is as designed.
        QRect expected = p.geometry;
        // The designed width is a minimum: if the local font needs 150 pixels for Label1, then 150
        // is expected instead of 135.
        if (qobject_cast<QLabel*>(widget) || qobject_cast<QRadioButton*>(widget))
            expected.setWidth(std::max(expected.width(), widget->sizeHint().width()));
        EXPECT_EQ(widget->geometry(), expected) << p.name;
        // Stays empty for Panel1, which is none of the types below; its row expects an empty
        // caption.
        QString caption;
        if (auto* label = qobject_cast<QLabel*>(widget))
            caption = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            caption = button->text();
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            caption = edit->text();
        EXPECT_EQ(caption, p.caption) << p.name;
    }
    // Qt makes radio buttons exclusive among siblings, so the panel as parent is what keeps the
    // encoding choice apart from the toolchain choice. On one parent, marking UTF8 would clear the
    // toolchain mark.
    for (QRadioButton* onPanel : {Form2->RadioButton3, Form2->RadioButton4, Form2->RadioButton5})
        EXPECT_EQ(onPanel->parentWidget(), Form2->Panel1);
    EXPECT_TRUE(Form2->RadioButton1->isChecked());
    EXPECT_TRUE(Form2->RadioButton3->isChecked());
    EXPECT_EQ(Form2->windowTitle(), QStringLiteral("Настройки"));
    // Equal minimum and maximum sizes make the window impossible to resize.
    EXPECT_EQ(Form2->minimumSize(), QSize(442, 313));
    EXPECT_EQ(Form2->maximumSize(), QSize(442, 313));
    EXPECT_TRUE(Form2->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(Form2->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // Must be asked before the next line, where using the member as a pointer creates the chooser.
    EXPECT_FALSE(Form2->SelectDirectoryDialog1.IsMade()) << "the chooser waits for its first use";
    QFileDialog* dialog = Form2->SelectDirectoryDialog1;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog, Form2->findChild<QFileDialog*>(QStringLiteral("SelectDirectoryDialog1")));
    EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
    for (QLabel* label : {Form2->Label1, Form2->Label3}) {
        // A reference font with the same fallback list. QFontInfo tells which family the system
        // really picks, so the comparison also holds on machines without the first choice.
        QFont designed;
        designed.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        designed.setPixelSize(13);
        designed.setBold(true);
        EXPECT_EQ(QFontInfo(label->font()).family(), QFontInfo(designed).family());
        // The first name in the label's own list is checked only where that font is installed.
        if (QFontDatabase::families().contains(QStringLiteral("Segoe UI")))
            EXPECT_EQ(label->font().families().value(0), QStringLiteral("Segoe UI"));
        EXPECT_EQ(label->font().pixelSize(), 13);
        EXPECT_TRUE(label->font().bold());
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::blue));
        // U+041A is the capital letter that begins the caption of Label1.
        EXPECT_TRUE(QFontMetrics(label->font()).inFont(QChar(0x041A))) << "a font with Cyrillic letters";
    }
}

TEST_F(SettingsWindowTest, ShownCentredOnTheMainWindow)
{
    Start();
    Form1->setGeometry(100, 80, 1000, 700);
    Form1->show();
    QPoint centre;
    // Taken while the window is shown, when its frame has its final place.
    ShowSettings([&] { centre = Form2->frameGeometry().center(); });
    const QPoint mainCentre = Form1->frameGeometry().center();
    // The distance is the sum of both axes, so 2 allows for one pixel of rounding in each
    // direction.
    EXPECT_LE((centre - mainCentre).manhattanLength(), 2) << centre.x() << "," << centre.y();

    // A position worked out once and then kept would fail the second check.
    Form1->move(300, 150); // the next showing follows the main window
    ShowSettings([&] { centre = Form2->frameGeometry().center(); });
    EXPECT_LE((centre - Form1->frameGeometry().center()).manhattanLength(), 2) << centre.x() << "," << centre.y();
}

TEST_F(SettingsWindowTest, ChosenFolderIsShownNativeAndSavedWithMode3)
{
    TestSupport::WriteBytes(IniPath(), kMode1);
    Start();
    // The field and the file use the separators of the platform, while Qt's own paths always have
    // forward slashes.
    const QString folder = QDir::toNativeSeparators(documentFolder.path());
    ShowSettings([&] {
        ChooseFolder(documentFolder.path());
        EXPECT_EQ(Form2->Edit1->text(), folder);
        EXPECT_EQ(QString::fromStdString(state.DirGCC), folder);
        // An accepted folder moves the mark at once, with no Activate() here, unlike a cancelled
        // chooser, which leaves it where it was.
        EXPECT_EQ(MarkedToolchainButton(), QStringLiteral("RadioButton2"));
        EXPECT_EQ(state.ToolchainMode, 3);
        PressSave();
    });
    EXPECT_EQ(IniText(), "[System]\r\nDirGCC=" + folder.toStdString() + "\r\nactiv_compil=3\r\n");
}

#ifndef _WIN32
// A gcc.ini planted as a link in the settings folder: «Сохранить» replaces
// the link by a file of its own; what the link names is neither written nor
// copied into the new file.
TEST_F(SettingsWindowTest, SaveReplacesAPlantedLinkInsteadOfWritingThroughIt)
{
    const QString elsewhere = documentFolder.path() + QStringLiteral("/чужой файл.txt");
    TestSupport::WriteBytes(elsewhere, "[Secret]\r\nkey=value\r\n");
    // The link exists before Start(), so the program meets it both when it reads the settings and
    // when it saves them.
    ASSERT_TRUE(QFile::link(elsewhere, IniPath()));
    Start();
    const QString folder = QDir::toNativeSeparators(documentFolder.path());
    ShowSettings([&] {
        ChooseFolder(documentFolder.path());
        PressSave();
    });
    // isSymLink() looks at the entry itself; reading the text alone would follow a link and could
    // not tell the two apart.
    EXPECT_FALSE(QFileInfo(IniPath()).isSymLink());
    EXPECT_EQ(IniText(), "[System]\r\nDirGCC=" + folder.toStdString() + "\r\nactiv_compil=3\r\n");
    EXPECT_EQ(TestSupport::ReadBytes(elsewhere), "[Secret]\r\nkey=value\r\n");
}
#endif

TEST_F(SettingsWindowTest, FailedWriteReportsKeepsTheWindowOpenAndTheFolderAsItWas)
{
    Start();
    // Made after Start(), so start-up sees no gcc.ini and the failure belongs to the save alone.
    ASSERT_TRUE(QDir(ExeDir()).mkdir(QStringLiteral("gcc.ini"))); // a folder where the file belongs
    bool stayedOpen = false;
    ShowSettings([&] {
        TypeIntoEdit1(QStringLiteral("/opt/new"));
        PressSave();
        // Noted here because ShowSettings closes a window that is still open as soon as this
        // function returns.
        stayedOpen = Form2->isVisible();
    });
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(errors->messages.size(), 1);
    EXPECT_TRUE(errors->messages[0].contains(QStringLiteral("gcc.ini"))) << errors->messages[0].toStdString();
    // The typed folder is in force for this session although it could not be stored.
    EXPECT_EQ(state.DirGCC, "/opt/new");
    EXPECT_TRUE(QFileInfo(IniPath()).isDir());
    // The one entry is the folder made above: a failed save leaves no temporary file behind, and
    // hidden names are counted too.
    EXPECT_EQ(QDir(ExeDir()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).size(), 1);
}

TEST_F(SettingsWindowTest, CodePageGroupIsIndependentAndKeptBetweenShowings)
{
    TestSupport::WriteBytes(IniPath(), kMode1);
    Start();
    // No save is pressed, so the last check can demand that the file still has its first bytes.
    ShowSettings([] { QTest::mouseClick(Form2->RadioButton4, Qt::LeftButton); });
    EXPECT_TRUE(Form2->RadioButton4->isChecked());
    EXPECT_FALSE(Form2->RadioButton3->isChecked());
    // Choosing a code page must not take the mark from the toolchain buttons.
    EXPECT_EQ(MarkedToolchainButton(), QStringLiteral("RadioButton1"));
    EXPECT_EQ(state.ToolchainMode, 1);
    // The second showing must not reset the choice, although it was never saved.
    ShowSettings([] { EXPECT_TRUE(Form2->RadioButton4->isChecked()); });
    EXPECT_EQ(IniText(), kMode1);
}

TEST_F(SettingsWindowTest, EncodingChoiceTakesEffectAtOnceAndIsStoredUnderItsOwnKey)
{
    TestSupport::WriteBytes(IniPath(), kMode1);
    Start();
    // kMode1 has no OpenEncoding line, so this is the value for a missing key.
    EXPECT_EQ(state.OpenEncoding, Routines::TextEncoding::Cp866);
    ShowSettings([] { QTest::mouseClick(Form2->RadioButton5, Qt::LeftButton); });
    EXPECT_EQ(state.OpenEncoding, Routines::TextEncoding::Utf8);
    EXPECT_EQ(IniText(), kMode1) << "a choice is in force before it is stored";

    ShowSettings([] { QTest::mouseClick(Form2->Button3, Qt::LeftButton); });
    // The new key goes to the end of [System], after the keys already there.
    EXPECT_EQ(IniText(), kMode1 + "OpenEncoding=UTF8\r\n");

    // Imitates a new start of the program: the windows go first, then the state they work with is
    // replaced, so UTF8 below can come from gcc.ini alone.
    DestroyApplicationWindows();
    state = Routines::ProgramState();
    Start();
    EXPECT_EQ(state.OpenEncoding, Routines::TextEncoding::Utf8);
    ShowSettings([] {
        EXPECT_TRUE(Form2->RadioButton5->isChecked());
        QTest::mouseClick(Form2->RadioButton3, Qt::LeftButton);
        QTest::mouseClick(Form2->Button3, Qt::LeftButton);
    });
    EXPECT_EQ(state.OpenEncoding, Routines::TextEncoding::Cp866);
    // The line is rewritten where it stands; a second OpenEncoding line would make the text
    // differ.
    EXPECT_EQ(IniText(), kMode1 + "OpenEncoding=CP866\r\n") << "a stored key keeps its place";
}

TEST_F(SettingsWindowTest, UnknownOrMissingEncodingKeyMeansCp866)
{
    // KOI8 is not among the choices the window offers, so the value must fall back instead of
    // leaving no button marked.
    TestSupport::WriteBytes(IniPath(), "[System]\r\nDirGCC=\r\nactiv_compil=1\r\nOpenEncoding=KOI8\r\n");
    Start();
    EXPECT_EQ(state.OpenEncoding, Routines::TextEncoding::Cp866);
    ShowSettings([] { EXPECT_TRUE(Form2->RadioButton3->isChecked()); });
}

TEST_F(SettingsWindowTest, UnsavedChoiceIsForgottenAtTheNextStart)
{
    TestSupport::WriteBytes(IniPath(), "[System]\r\nDirGCC=/opt/x\r\nactiv_compil=3\r\n");
    Start();
    ShowSettings([] { QTest::mouseClick(Form2->RadioButton6, Qt::LeftButton); });
    // The choice is in force for this session, which makes the return to 3 below a result of the
    // new start.
    EXPECT_EQ(state.ToolchainMode, 2);

    DestroyApplicationWindows();
    // Without a fresh state the values of the first session could hide that nothing was read from
    // the file.
    state = Routines::ProgramState();
    Start();
    EXPECT_EQ(state.DirGCC, "/opt/x");
    EXPECT_EQ(state.ToolchainMode, 3);
}

TEST_F(SettingsWindowTest, TypedTextNotTakenOverIsReplacedAtTheNextActivation)
{
    TestSupport::WriteBytes(IniPath(), "[System]\r\nDirGCC=/opt/x\r\nactiv_compil=1\r\n");
    Start();
    ShowSettings([] {
        TypeIntoEdit1(QStringLiteral("/typed"));
        // Nothing has taken "/typed" over yet, and with mode 1 activation fills the field from
        // DirGCC, so the text is lost.
        Activate();
        EXPECT_EQ(Form2->Edit1->text(), QStringLiteral("/opt/x"));
    });
    EXPECT_EQ(state.DirGCC, "/opt/x");
}

// Records the command lines instead of starting anything.
TEST_F(SettingsWindowTest, NextBuildUsesTheChoiceWithoutSaving)
{
    const QString source = TempPath(QStringLiteral("prog.cpp"));
    TestSupport::WriteBytes(source, "int main() {}\r\n");
    Start({source});
    std::vector<std::string> lines;
    // Installed before the first compile, so the clicks below record their command lines and run
    // no compiler.
    Form1->ProcessUTF8_1->SetImplementation(std::make_unique<TestSupport::LineRecordingProcess>(lines));
    // Presses Compile and returns the first command line, or an empty string if nothing was
    // started, which fails the checks below instead of reading from an empty list.
    auto compile = [&] {
        lines.clear();
        Form1->SpeedButton1->click();
        return lines.empty() ? std::string() : lines.front();
    };

    ShowSettings([] { QTest::mouseClick(Form2->RadioButton6, Qt::LeftButton); });
    // The expected beginning of the line, with the folders taken from the state because they
    // depend on the platform and on where the test runs.
    const std::string builtIn = state.ExeDir + "MinGW" + state.BinSubdir + "g++ ";
    // rfind with position 0 looks at the beginning only, so this tests for a prefix.
    EXPECT_EQ(compile().rfind(builtIn, 0), 0u) << compile();

    ShowSettings([] { QTest::mouseClick(Form2->RadioButton1, Qt::LeftButton); });
    // With the default choice DirGCC is empty and the compiler is called by its bare name, left to
    // the system's search path.
    EXPECT_EQ(compile().rfind("g++ ", 0), 0u) << compile();
    // Both choices reached the build although nothing was ever written to disk.
    EXPECT_FALSE(QFile::exists(IniPath()));
}

} // namespace
