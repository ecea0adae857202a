#include "core/build/FollowingErrors.h"

#include <algorithm>
#include <set>

namespace Routines {
namespace {

bool IsDiagnostic(const BuildMessage& row)
{
    return row.kind == MessageKind::Error || row.kind == MessageKind::Warning;
}

// Errors after which the rest of the line, or the next line, is misread.
bool ConfusesWhatFollows(const std::string& id)
{
    static const std::set<std::string> ids = {"string-open",   "char-open",      "paren-missing", "stray-character",
                                              "bad-character", "value-missing",  "name-expected", "initializer-expected",
                                              "name-starts-with-digit"};
    return ids.count(id) != 0;
}

bool NamesAName(const std::string& id)
{
    return id == "undeclared-name" || id == "misspelled-name" || id == "undeclared-name-c" ||
           id == "misspelled-name-c" || id == "std-name";
}

// The name a message quotes first: "'x' was not declared…" -> "x".
std::string FirstQuoted(const std::string& text)
{
    const std::size_t open = text.find('\'');
    if (open == std::string::npos)
        return {};
    const std::size_t close = text.find('\'', open + 1);
    return close == std::string::npos ? std::string() : text.substr(open + 1, close - open - 1);
}

// The row (group) index a row belongs to: a note belongs to the row before it.
std::vector<std::size_t> Groups(const std::vector<BuildMessage>& rows)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].kind != MessageKind::Note || starts.empty())
            starts.push_back(i);
    }
    return starts;
}

} // namespace

std::string FollowsText(int line)
{
    return "Скорее всего, это следствие ошибки в строке " + std::to_string(line) + ": исправьте сначала её.";
}

std::string SameCauseText(int line)
{
    return "Причина та же, что у ошибки в строке " + std::to_string(line) + ".";
}

void ArrangeDiagnosticRows(std::vector<BuildMessage>& rows, const SourceFacts& facts, bool markFollowing)
{
    // A note says nothing new once the row it belongs to is explained.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].kind != MessageKind::Note)
            continue;
        std::size_t owner = i;
        while (owner > 0 && rows[owner].kind == MessageKind::Note)
            --owner;
        if (rows[owner].kind != MessageKind::Note && !rows[owner].explanation.empty()) {
            if (rows[i].cause.empty() || rows[i].cause == rows[owner].cause ||
                rows[i].cause.rfind("include:", 0) == 0)
                rows[i].explanation.clear();
        }
    }

    const auto first = std::find_if(rows.begin(), rows.end(), [](const BuildMessage& row) {
        return row.kind == MessageKind::Error;
    });
    if (first == rows.end())
        return;
    const std::size_t firstError = static_cast<std::size_t>(first - rows.begin());

    // Each row against the errors before it (and the first error, which a
    // warning of its own line may come before).
    for (std::size_t i = 0; i < rows.size() && markFollowing; ++i) {
        BuildMessage& row = rows[i];
        if (i == firstError || !IsDiagnostic(row))
            continue;
        std::vector<std::size_t> earlier;
        for (std::size_t j = 0; j < i; ++j) {
            if (rows[j].kind == MessageKind::Error)
                earlier.push_back(j);
        }
        if (i < firstError)
            earlier.push_back(firstError);
        for (std::size_t j : earlier) {
            const BuildMessage& cause = rows[j];
            if (cause.followsLine != 0 && cause.followsLine != cause.line)
                continue; // compare with the row that started it
            if (!row.cause.empty() && row.cause == cause.cause) {
                row.followsLine = cause.line;
                row.explanation = cause.line > 0 ? SameCauseText(cause.line) : std::string();
                break;
            }
            if (!row.inDocument || !cause.inDocument)
                continue;
            const bool sameLine = row.line == cause.line;
            // A warning printed just before the first error, on the line above
            // it: the compiler's first misreading of the same mistake (the
            // heading of a function inside another one taken for a variable).
            const bool justBefore = i < firstError && j == firstError && row.line + 1 == cause.line;
            const bool nextLine = row.line == cause.line + 1 && ConfusesWhatFollows(cause.explanationId);
            bool namedThere = false;
            if (NamesAName(row.explanationId) && cause.line != row.line) {
                const std::string name = FirstQuoted(row.text);
                namedThere = !name.empty() && LineHasWord(CodeLine(facts, cause.line), name);
            }
            if ((sameLine && row.kind != MessageKind::Error) || (sameLine && j < i) || justBefore || nextLine ||
                namedThere) {
                row.followsLine = cause.line;
                row.explanation = FollowsText(cause.line);
                break;
            }
        }
    }

    // The first error and its notes to the front.
    const std::vector<std::size_t> starts = Groups(rows);
    const auto group = std::find(starts.begin(), starts.end(), firstError);
    if (group == starts.begin() || group == starts.end())
        return;
    const std::size_t end = group + 1 == starts.end() ? rows.size() : *(group + 1);
    std::rotate(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(firstError),
                rows.begin() + static_cast<std::ptrdiff_t>(end));
}

} // namespace Routines
