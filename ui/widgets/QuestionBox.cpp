/*
 * Both public questions go through Ask, which lets an installed hook answer in place of the modal
 * box and otherwise turns the clicked button into an Answer.
 */
#include "ui/widgets/QuestionBox.h"

#include <QMessageBox>
#include <QPushButton>

namespace Ui {
namespace {

QuestionHook& Hook()
{
    static QuestionHook hook;
    return hook;
}

Answer Ask(QWidget* parent, const QString& question, bool withCancel, Answer defaultAnswer = Answer::Yes)
{
    // The hook is not told defaultAnswer.
    if (Hook())
        return Hook()(parent, question, withCancel);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Zevra"), question, QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("QuestionBox"));
    // The texts are set here, so that they are Russian with or without Qt's
    // translation.
    QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    QPushButton* cancel = withCancel ? box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole) : nullptr;
    // A default of Cancel without a «Отмена» button falls back to «Да».
    box.setDefaultButton(defaultAnswer == Answer::No ? no : defaultAnswer == Answer::Cancel && cancel ? cancel : yes);
    box.setEscapeButton(withCancel ? cancel : no);
    box.exec();
    if (box.clickedButton() == yes)
        return Answer::Yes;
    if (box.clickedButton() == no)
        return Answer::No;
    // Without «Отмена», any outcome other than a click on «Да» counts as No, so the two-button box
    // never yields Cancel.
    return withCancel ? Answer::Cancel : Answer::No;
}

} // namespace

void SetQuestionHook(QuestionHook hook)
{
    Hook() = std::move(hook);
}

Answer AskYesNoCancel(QWidget* parent, const QString& question, Answer defaultAnswer)
{
    return Ask(parent, question, true, defaultAnswer);
}

bool AskYesNo(QWidget* parent, const QString& question)
{
    // A Cancel returned by a hook counts as false here, just like No.
    return Ask(parent, question, false) == Answer::Yes;
}

} // namespace Ui
