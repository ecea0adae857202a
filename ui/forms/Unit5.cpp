/*
 * Builds a fixed-size window with three tabs, each holding a disabled text box. The constructor
 * fills the project and participant lines once, while FormActivate rewrites the version box from
 * state_, so a changed VersionText shows at the next activation. TForm6 copies its lines from
 * Memo3, so a change to kParticipantLines appears in that window as well.
 */
#include "ui/forms/Unit5.h"

#include "ui/forms/InfoWindowParts.h"
#include "ui/widgets/Placing.h"
#include "ui/widgets/TextConversion.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

const QStringList kProjectLines{
    QStringLiteral("Проект Zevra"),
    QStringLiteral("Лицензия: GNU GPL версии 3 или более поздней (GPL-3.0-or-later)"),
    QStringLiteral("Zevra - простой школьный редактор C/C++ файлов"),
    QStringLiteral("Программа имеет версии для  ОС Windows, OC Linux"), // Cyrillic "ОС", then Latin "OC"
};

// The team stands where a person's name would; lines 4 to 6 continue the
// testers of line 3 under 29 blanks.
const QString kTeam = QStringLiteral("команда проекта Zevra");
const QString kTesterIndent = QString(29, QLatin1Char(' '));
// Constants in one source file are built in the order they stand, so kTeam and kTesterIndent must
// stay above this list.
const QStringList kParticipantLines{
    QStringLiteral("Координатор проекта - ") + kTeam,
    QStringLiteral("Программирование - ") + kTeam,
    QStringLiteral("Тестирование - ") + kTeam,
    kTesterIndent + kTeam,
    kTesterIndent + kTeam,
    kTesterIndent + kTeam,
};

} // namespace

TForm5::TForm5(Routines::ProgramState& state, QWidget* parent)
    : Ui::ActivatingDialog(parent)
    , state_(state)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("О проекте Norvik"));
    MakeFixedFrame(467, 315);

    Panel1 = Ui::FillingPanel(this, "Panel1");
    PageControl1 = new QTabWidget(Panel1);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    Ui::FillWith(Panel1, PageControl1);

    // The last two parameters are references to the member pointers, so each call sets its panel
    // and memo members itself and returns only the tab.
    auto addTab = [this](const char* tabName, const QString& caption, const char* panelName, const char* memoName,
                         QFrame*& panel, QPlainTextEdit*& memo) {
        auto* tab = Ui::Named(new QWidget(PageControl1), tabName);
        PageControl1->addTab(tab, caption);
        panel = Ui::FillingPanel(tab, panelName);
        memo = Ui::DisabledMemo(panel, memoName);
        return tab;
    };
    TabSheet1 = addTab("TabSheet1", QStringLiteral("Версия"), "Panel2", "Memo1", Panel2, Memo1);
    TabSheet2 = addTab("TabSheet2", QStringLiteral("О проекте"), "Panel3", "Memo2", Panel3, Memo2);
    TabSheet3 = addTab("TabSheet3", QStringLiteral("Участники"), "Panel4", "Memo3", Panel4, Memo3);
    Ui::SetMemoLines(Memo2, kProjectLines);
    Ui::SetMemoLines(Memo3, kParticipantLines);

    // Only the first showing opens on this tab; later ones keep the user's.
    PageControl1->setCurrentWidget(TabSheet2);
}

void TForm5::FormActivate()
{
    // appendPlainText adds below what is there; without the clear each activation would leave
    // another copy of the version.
    Memo1->clear();
    Memo1->appendPlainText(Ui::ToQString(state_.VersionText));
}
