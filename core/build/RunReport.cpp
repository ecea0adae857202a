/*
 * Turns the facts of a finished run into message rows. ProgramRunEndRows first settles the cases
 * without a status, then has ExplainProgramEnd put the status into words and chooses rows by the
 * kind of end. The hint about a window that closed at once is a row of its own, while the offer to
 * find the line is added to the crash row.
 */
#include "core/build/RunReport.h"

#include <cmath>
#include <cstdio>

namespace Routines {
namespace {

BuildMessage Row(MessageKind kind, const std::string& text, const std::string& explanation = std::string())
{
    BuildMessage message;
    message.kind = kind;
    message.text = text;
    message.explanation = explanation;
    return message;
}

// "0,05": two decimals with a decimal comma, as Russian writes them.
std::string Seconds(double seconds)
{
    char buffer[32];
    // Rounding comes before printing: 0.046 gives 4.6, then 5, then 0.05. If the C locale already
    // prints a comma, the loop below finds no point and changes nothing.
    std::snprintf(buffer, sizeof buffer, "%.2f", std::round(seconds * 100) / 100);
    std::string text = buffer;
    for (char& c : text) {
        if (c == '.')
            c = ',';
    }
    return text;
}

} // namespace

std::string QuickCloseHintText(double seconds, int code)
{
    return "Программа завершилась за " + Seconds(seconds) + " с (код " + std::to_string(code) +
           "), и окно сразу закрылось. Чтобы окно подождало, пока вы прочитаете вывод, поставьте курсор на строку "
           "перед концом main, щёлкните правой кнопкой мыши и выберите «Остановить программу при закрытии», "
           "или запускайте программу командой «Запуск» → «Запустить с помощью bat-файла».";
}

std::string FindLineOfferText()
{
    return "«Найти строку»: дважды щёлкните это сообщение — Zevra соберёт отладочную копию программы, запустит её "
           "в новом окне (введите там те же данные) и покажет строку, где программа остановилась.";
}

std::vector<BuildMessage> ProgramRunEndRows(const ProgramRunEnd& end)
{
    std::vector<BuildMessage> rows;
    // A status outweighs closedBeforeReport: when both are set, the row is chosen from the status
    // below.
    if (end.closedBeforeReport && !end.status) {
        // As a hang-up: what closing a terminal sends.
        ProgramEnd hangUp;
        hangUp.signal = 1;
        rows.push_back(Row(MessageKind::Notice, ExplainProgramEnd(hangUp).headline));
        return rows;
    }
    // No status and no closed console: nothing is known of the end, so nothing is said.
    if (!end.status)
        return rows;
    const ProgramExitText text = ExplainProgramEnd(ProgramEndFromStatus(*end.status, end.windows), end.toolchainFolder);
    // False when the time is unknown, which is what lets the cases below read *end.seconds. A run
    // of exactly 1.0 second is not quick.
    const bool quick = end.seconds && *end.seconds < kQuickCloseSeconds;
    switch (text.kind) {
    case ProgramEndKind::Normal:
        if (quick)
            rows.push_back(Row(MessageKind::Notice, QuickCloseHintText(*end.seconds, 0)));
        break;
    case ProgramEndKind::Returned:
        rows.push_back(Row(MessageKind::Notice, text.headline, text.advice));
        // The hint follows the row that explains the code. Interrupted and crashed programs get no
        // such hint, however short the run.
        if (quick)
            rows.push_back(Row(MessageKind::Notice, QuickCloseHintText(*end.seconds, *end.status)));
        break;
    case ProgramEndKind::Interrupted: rows.push_back(Row(MessageKind::Notice, text.headline)); break;
    case ProgramEndKind::NotStarted: rows.push_back(Row(MessageKind::Problem, text.headline, text.advice)); break;
    case ProgramEndKind::Crashed: {
        BuildMessage row = Row(MessageKind::Problem, text.headline, text.advice);
        // Both must agree: the caller has a debugger at hand, and the explanation of this end says
        // that a line can be found. The text and the action are set together, so the row never
        // offers what a double click would not start.
        if (end.canFindLine && text.canFindLine) {
            row.explanation += "\n→ " + FindLineOfferText();
            row.action = RowAction::FindLine;
        }
        rows.push_back(row);
        break;
    }
    }
    return rows;
}

} // namespace Routines
