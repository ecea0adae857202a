#pragma once
// Qt's own dialogs (the file dialogs, the message boxes) in Russian, whatever
// the environment says: a fresh Debian sets no locale at all, and a school
// machine may run in English.
//
// Qt's file dialog writes sizes and dates in the system's locale, which Qt
// reads once from LC_ALL, LC_TIME, LANG …; UseRussianSystemLocale makes
// that reading Russian without changing the environment, which the consoles
// and compilers the program starts inherit as it is. Its texts come from
// Qt's translation qtbase_ru.qm, which lacks the file types that Qt 6 moved
// into a context of their own («Папка» for "Folder"): MissingQtTexts holds
// those.

#include <QTranslator>

class QApplication;

namespace Ui {

// Call first in main, before the application object and any thread: Qt's
// system locale becomes Russian (Russia); the environment is left as it was.
void UseRussianSystemLocale();

// The default locale Russian, Qt's Russian translation (from "translations"
// beside the program, then Qt's own folder) and the texts it lacks.
void InstallRussianQtTexts(QApplication& app);

// The Russian texts of Qt's own strings that qtbase_ru.qm lacks; an empty
// string for every other one, so that the translators installed before it
// answer those.
class MissingQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override;
};

} // namespace Ui
