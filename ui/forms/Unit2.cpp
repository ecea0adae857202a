#include "ui/forms/Unit2.h"

#include "core/settings/GccIni.h"
#include "ui/widgets/ErrorGuard.h"
#include "ui/widgets/FontFamilies.h"
#include "ui/widgets/Placing.h"
#include "ui/widgets/RadioMarking.h"
#include "ui/widgets/TextConversion.h"

#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <qdrawutil.h>

#include <algorithm>

namespace {

// A panel with a lowered outer and a raised inner bevel, one pixel each.
class BevelledPanel : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect outer = rect();
        qDrawShadePanel(&painter, outer, palette(), true, 1);
        qDrawShadePanel(&painter, outer.adjusted(1, 1, -1, -1), palette(), false, 1);
    }
};

// Bold blue "Segoe UI" with 13-pixel characters; where it is missing
// (Linux), fonts of about its width that have Cyrillic letters.
QFont HeadingFont()
{
    QFont font;
    font.setFamilies(Ui::InstalledFamilies({QStringLiteral("Segoe UI"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}));
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

// Labels and radio buttons size themselves to their caption, from the
// designed size up: a caption wider in the local font is not cut off.
void FitToCaption(QWidget* widget)
{
    const int width = std::max(widget->width(), widget->sizeHint().width());
    widget->resize(width, widget->height());
}

QLabel* HeadingLabel(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                     int height)
{
    auto* label = Ui::Place(new QLabel(caption, parent), name, left, top, width, height);
    label->setFont(HeadingFont());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(palette);
    return label;
}

QRadioButton* Radio(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                    int height)
{
    return Ui::Place(new QRadioButton(caption, parent), name, left, top, width, height);
}

// Enter in Edit1 must not press a button: the window has no default button.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                    int height)
{
    auto* button = Ui::Place(new QPushButton(caption, parent), name, left, top, width, height);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

TForm2::TForm2(Routines::ProgramState& state, QWidget* parent)
    : Ui::ActivatingDialog(parent)
    , state_(state)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Настройки"));
    MakeFixedFrame(442, 313);
    CreateControls();
    ConnectHandlers();
}

// Every showing opens centred on the main window, wherever that window is.
void TForm2::showEvent(QShowEvent* event)
{
    FitCaptions();
    if (QWidget* owner = parentWidget()) {
        QRect frame = frameGeometry();
        frame.moveCenter(owner->window()->frameGeometry().center());
        move(frame.topLeft());
    }
    Ui::ActivatingDialog::showEvent(event);
}

// On the first showing: measuring the captions loads the heading font,
// which a window that stays hidden never needs.
void TForm2::FitCaptions()
{
    if (captionsFitted_)
        return;
    for (QWidget* widget : std::initializer_list<QWidget*>{Label1, RadioButton1, RadioButton6, RadioButton2, Label3,
                                                           RadioButton3, RadioButton4, RadioButton5})
        FitToCaption(widget);
    captionsFitted_ = true;
}

void TForm2::CreateControls()
{
    Label1 = HeadingLabel(this, "Label1", QStringLiteral("Компилятор MINGW:"), 16, 16, 135, 17);
    RadioButton1 = Radio(this, "RadioButton1", QStringLiteral("По умолчанию MINGW"), 16, 40, 150, 19);
    RadioButton6 = Radio(this, "RadioButton6", QStringLiteral("Встроенный MINGW"), 16, 64, 133, 19);
    RadioButton2 = Radio(this, "RadioButton2", QStringLiteral("Выбрать MINGW"), 16, 88, 112, 19);
    RadioButton1->setChecked(true);
    Edit1 = Ui::Place(new QLineEdit(this), "Edit1", 16, 112, 360, 23);
    Button2 = Button(this, "Button2", QStringLiteral("..."), 384, 104, 48, 41);

    Label3 = HeadingLabel(this, "Label3", QStringLiteral("Открывать файл в кодировке:"), 16, 144, 196, 17);
    Panel1 = Ui::Place(new BevelledPanel(this), "Panel1", 16, 168, 192, 81);
    // Buttons on the panel form a group of their own, apart from the three above.
    RadioButton3 = Radio(Panel1, "RadioButton3", QStringLiteral("CP866"), 8, 8, 53, 19);
    RadioButton4 = Radio(Panel1, "RadioButton4", QStringLiteral("CP1251"), 8, 32, 59, 19);
    RadioButton5 = Radio(Panel1, "RadioButton5", QStringLiteral("UTF8"), 8, 56, 46, 19);
    RadioButton3->setChecked(true);

    Button3 = Button(this, "Button3", QStringLiteral("Сохранить"), 184, 264, 123, 33);
    Button1 = Button(this, "Button1", QStringLiteral("Закрыть"), 309, 264, 123, 33);

    // The system's dialog where it offers one (the window tests ask for Qt's own).
    SelectDirectoryDialog1 = Ui::OnFirstUse<QFileDialog>([this] {
        auto* chooser = new QFileDialog(this);
        chooser->setObjectName(QStringLiteral("SelectDirectoryDialog1"));
        chooser->setFileMode(QFileDialog::Directory);
        chooser->setOptions(QFileDialog::ShowDirsOnly);
        return chooser;
    });
}

void TForm2::ConnectHandlers()
{
    Ui::ConnectGuarded(RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    Ui::ConnectGuarded(RadioButton6, &QRadioButton::clicked, this, [this] { RadioButton6Click(); });
    Ui::ConnectGuarded(RadioButton2, &QRadioButton::clicked, this, [this] { RadioButton2Click(); });
    Ui::ConnectGuarded(RadioButton1, &QRadioButton::toggled, this, [this] { RadioButton1Change(); });
    Ui::ConnectGuarded(RadioButton3, &QRadioButton::clicked, this, [this] { RadioButton3Click(); });
    Ui::ConnectGuarded(RadioButton4, &QRadioButton::clicked, this, [this] { RadioButton4Click(); });
    Ui::ConnectGuarded(RadioButton5, &QRadioButton::clicked, this, [this] { RadioButton5Click(); });
    Ui::ConnectGuarded(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    Ui::ConnectGuarded(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    Ui::ConnectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TForm2::ShowDirGcc()
{
    Edit1->setText(Ui::ToQString(state_.DirGCC));
}

// Marking from code runs the button's click handler when it was not marked.
// The chosen folder is left out at creation: its click handler would copy the still
// empty Edit1 over the stored DirGCC.
void TForm2::MarkCurrentChoice(bool withChosenFolder)
{
    switch (state_.ToolchainMode) {
    case Routines::kToolchainDefault: Ui::MarkRadioButton(RadioButton1); break;
    case Routines::kToolchainBuiltIn: Ui::MarkRadioButton(RadioButton6); break;
    case Routines::kToolchainChosen:
        if (withChosenFolder)
            Ui::MarkRadioButton(RadioButton2);
        break;
    default: break; // no choice: the group keeps what it shows
    }
}

void TForm2::MarkOpenEncoding()
{
    switch (state_.OpenEncoding) {
    case Routines::TextEncoding::Cp866: Ui::MarkRadioButton(RadioButton3); break;
    case Routines::TextEncoding::Cp1251: Ui::MarkRadioButton(RadioButton4); break;
    case Routines::TextEncoding::Utf8: Ui::MarkRadioButton(RadioButton5); break;
    }
}

void TForm2::FormCreate()
{
    MarkCurrentChoice(false);
    ShowDirGcc();
    MarkOpenEncoding();
}

void TForm2::FormActivate()
{
    MarkCurrentChoice(true);
    ShowDirGcc(); // discards text typed into Edit1 that was not taken over
    MarkOpenEncoding();
}

void TForm2::RadioButton1Click()
{
    state_.DirGCC.clear();
    ShowDirGcc();
    state_.ToolchainMode = Routines::kToolchainDefault;
}

void TForm2::RadioButton6Click()
{
    state_.ToolchainMode = Routines::kToolchainBuiltIn;
    state_.DirGCC = state_.ExeDir + "MinGW";
    ShowDirGcc();
}

void TForm2::RadioButton2Click()
{
    state_.DirGCC = Ui::ToUtf8(Edit1->text());
}

void TForm2::RadioButton1Change() {}

void TForm2::RadioButton3Click()
{
    state_.OpenEncoding = Routines::TextEncoding::Cp866;
}

void TForm2::RadioButton4Click()
{
    state_.OpenEncoding = Routines::TextEncoding::Cp1251;
}

void TForm2::RadioButton5Click()
{
    state_.OpenEncoding = Routines::TextEncoding::Utf8;
}

void TForm2::Button2Click()
{
    if (SelectDirectoryDialog1->exec() == QDialog::Accepted && !SelectDirectoryDialog1->selectedFiles().isEmpty()) {
        Edit1->setText(QDir::toNativeSeparators(SelectDirectoryDialog1->selectedFiles().first()));
        state_.DirGCC = Ui::ToUtf8(Edit1->text());
        Ui::MarkRadioButton(RadioButton2); // unmarks RadioButton1 (or RadioButton6) with it
    }
    state_.ToolchainMode = Routines::kToolchainChosen; // also when cancelled
}

void TForm2::Button3Click()
{
    state_.DirGCC = Ui::ToUtf8(Edit1->text());
    Routines::WriteGccIni(state_); // on failure the guard reports it and the window stays open
    close();
}

void TForm2::Button1Click()
{
    close();
}
