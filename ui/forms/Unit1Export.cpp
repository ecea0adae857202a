// TForm1: the HTML export.
#include "ui/forms/Unit1Export.h"

#include "ui/editor/HtmlExporter.h"
#include "ui/forms/Unit1.h"
#include "ui/widgets/TextConversion.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace Ui {
namespace {
// Exports the editor as HTML: the text goes through the exporter, a dialog asks for the path, and
// a failed write ends in a message. That message goes to the installed hook if there is one,
// otherwise to a modal box. Setter and message function share the one std::function kept here,
// which is built empty on first use, so the real box is the default.
ExportMessageHook& Hook()
{
    static ExportMessageHook hook;
    return hook;
}
} // namespace

void SetExportMessageHook(ExportMessageHook hook)
{
    Hook() = std::move(hook);
}

void ShowExportMessage(QWidget* parent, const QString& text)
{
    if (Hook()) {
        Hook()(parent, text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.exec();
}

QString DialogNameFilter(const QString& filter)
{
    // Only the first bar splits the filter: "Web|*.htm;*.html" becomes "Web (*.htm *.html)", while
    // a filter without a bar is returned unchanged.
    const qsizetype bar = filter.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return filter;
    QString patterns = filter.mid(bar + 1);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    return filter.left(bar) + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

void ConfigureHtmlSaveDialog(QFileDialog* dialog, const QString& filter)
{
    dialog->setDefaultSuffix(QStringLiteral("html")); // only for a name without one
    dialog->setNameFilter(DialogNameFilter(filter));
    dialog->setOption(QFileDialog::HideNameFilterDetails, true);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog->selectFile(QStringLiteral("File_export_html"));
}

// The folder the dialog opens in: FileDir, where a lone delimiter (no
// document named yet) is the root folder of the current drive.
static QString HtmlDialogFolder(const std::string& fileDir)
{
    const QString folder = QDir::fromNativeSeparators(Ui::ToQString(fileDir));
    if (folder != QStringLiteral("/"))
        return folder;
    const QString current = QDir::currentPath();
    // With "C:/work/src" current, this gives "C:/". A path such as "/home/user" has no colon at
    // index 1 and leaves the folder at "/"; the size test keeps at(1) and left(3) within the
    // string.
    if (current.size() >= 3 && current.at(1) == QLatin1Char(':'))
        return current.left(3); // "Z:/"
    return folder;
}

} // namespace Ui

void TForm1::MenuItem31Click()
{
    SynExporterHTML1->Title = QStringLiteral("File_export_html");
    SynExporterHTML1->ExportAll(SynEdit1);

    SaveDialog_html->setDirectory(Ui::HtmlDialogFolder(state_.FileDir));
    SaveDialog_html->selectFile(QStringLiteral("File_export_html"));
    if (SaveDialog_html->exec() != QDialog::Accepted || SaveDialog_html->selectedFiles().isEmpty())
        return;

    // Only the write is guarded, by the export's own message.
    try {
        SynExporterHTML1->SaveToFile(SaveDialog_html->selectedFiles().first());
    } catch (const std::exception&) {
        Ui::ShowExportMessage(this, QStringLiteral("Ошибка при сохранении файла"));
    }
}
