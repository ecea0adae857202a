#pragma once
// The plain message box of the HTML export. Tests replace it with a recorder,
// so that no modal box blocks a headless run.

#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

namespace Ui {

void ShowExportMessage(QWidget* parent, const QString& text);
using ExportMessageHook = std::function<void(QWidget* parent, const QString& text)>;
void SetExportMessageHook(ExportMessageHook hook); // an empty hook restores the real box

// The save dialog of the export: the proposed suffix ".html", the filter,
// no question before an existing file is replaced.
void ConfigureHtmlSaveDialog(QFileDialog* dialog, const QString& filter);

// A filter of the form "text|pattern;pattern" as a file dialog's name
// filter: "text (pattern pattern)".
QString DialogNameFilter(const QString& filter);

} // namespace Ui
