#pragma once
// The questions asked before something would be lost: «Сохранить
// изменения…?» with «Да», «Нет», «Отмена», and «…Заменить его?» with «Да»,
// «Нет». Tests replace the box with a hook that answers, so that no modal
// box blocks a headless run.

#include <QString>
#include <QWidget>

#include <functional>

namespace Ui {

enum class Answer { Yes, No, Cancel };

// «Да» / «Нет» / «Отмена»; Escape and the close box answer «Отмена». Enter
// answers defaultAnswer: «Да», or «Нет» where «Да» would replace a file.
Answer AskYesNoCancel(QWidget* parent, const QString& question, Answer defaultAnswer = Answer::Yes);

// «Да» / «Нет»; Escape and the close box answer «Нет».
bool AskYesNo(QWidget* parent, const QString& question);

// withCancel: whether «Отмена» is offered. An empty hook restores the box.
using QuestionHook = std::function<Answer(QWidget* parent, const QString& question, bool withCancel)>;
void SetQuestionHook(QuestionHook hook);

} // namespace Ui
