#pragma once
// TForm2, the settings window "Настройки": where the MinGW toolchain lives,
// and the encoding of files that are not UTF-8 and of new documents.
// Its buttons change DirGCC, ToolchainMode and OpenEncoding at once, so the
// next build or file uses the choice whether or not it is saved;
// "Сохранить" also writes gcc.ini.
//
// | name                   | what it is                                  | what it does                                        |
// |------------------------|---------------------------------------------|-----------------------------------------------------|
// | Label1                 | label "Компилятор MINGW:", bold blue        | heads the toolchain group                           |
// | RadioButton1           | radio button "По умолчанию MINGW", marked   | default toolchain: DirGCC empty, ToolchainMode 1    |
// | RadioButton6           | radio button "Встроенный MINGW"             | ExeDir + "MinGW", ToolchainMode 2                   |
// | RadioButton2           | radio button "Выбрать MINGW"                | takes Edit1 as DirGCC (ToolchainMode 3 comes from "...") |
// | Edit1                  | single-line text field                      | shows DirGCC; typed text is taken by RadioButton2 and Сохранить |
// | Button2                | push button "..."                           | directory chooser, then ToolchainMode 3             |
// | Label3                 | label "Открывать файл в кодировке:"         | heads the code-page group                           |
// | Panel1                 | bevelled panel                              | holds the code-page group OpenEncoding              |
// | RadioButton3           | radio button "CP866" on Panel1, marked      | OpenEncoding: files that are not UTF-8, new ones    |
// | RadioButton4           | radio button "CP1251" on Panel1             | OpenEncoding: files that are not UTF-8, new ones    |
// | RadioButton5           | radio button "UTF8" on Panel1               | OpenEncoding: files that are not UTF-8, new ones    |
// | Button3                | push button "Сохранить"                     | takes Edit1, writes gcc.ini, closes                 |
// | Button1                | push button "Закрыть"                       | closes; the choice stays in force for this run      |
// | SelectDirectoryDialog1 | system's directory chooser, on first use    | picks the toolchain folder for Button2              |

#include "core/ProgramState.h"
#include "ui/widgets/ActivatingDialog.h"
#include "ui/widgets/OnFirstUse.h"

class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TForm2 : public Ui::ActivatingDialog {
    Q_OBJECT
public:
    TForm2(Routines::ProgramState& state, QWidget* parent);

    // Marks the stored choice (modes 1 and 2 only) and fills Edit1.
    void FormCreate();
    // Marks the current choice (modes 1, 2, 3) and refills Edit1 from DirGCC.
    void FormActivate() override;

    void RadioButton1Click();
    void RadioButton6Click();
    void RadioButton2Click();
    void RadioButton1Change();
    void RadioButton3Click(); // OpenEncoding CP866
    void RadioButton4Click(); // OpenEncoding CP1251
    void RadioButton5Click(); // OpenEncoding UTF8
    void Button2Click();
    void Button3Click();
    void Button1Click();

    QLabel* Label1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton6 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button2 = nullptr;
    QLabel* Label3 = nullptr;
    QFrame* Panel1 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QRadioButton* RadioButton4 = nullptr;
    QRadioButton* RadioButton5 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button1 = nullptr;
    Ui::OnFirstUse<QFileDialog> SelectDirectoryDialog1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void ConnectHandlers();
    void ShowDirGcc();          // Edit1 shows DirGCC
    void MarkCurrentChoice(bool withChosenFolder);
    void MarkOpenEncoding(); // the code-page group shows OpenEncoding
    void FitCaptions();

    Routines::ProgramState& state_;
    bool captionsFitted_ = false;
};
