// TForm1: the document's encoding, shown beside the status bar's text, and
// the question before a save would replace characters.
#include "ui/forms/Unit1.h"

#include "core/text/EncodingQuestion.h"
#include "ui/editor/EditorText.h"
#include "ui/widgets/TextConversion.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

// Compares the editor's text with state_.FileEncoding and keeps EncodingLabel in step with that
// field. SaveTo calls AgreeToEncoding before it writes and reads FileEncoding afterwards, so a
// switch to UTF-8 made here decides how the file is encoded, while false stops the save.
bool TForm1::AgreeToEncoding()
{
    const Routines::TextEncoding encoding = state_.FileEncoding.encoding;
    const Routines::ReplacedCharacters replaced =
        Routines::FindReplacedCharacters(Ui::WholeText(SynEdit1), encoding);
    // An empty first means that no character would be replaced, so the save goes on without a
    // question.
    if (replaced.first.empty())
        return true;

    QMessageBox question(QMessageBox::Warning, QStringLiteral("Zevra"),
                         Ui::ToQString(Routines::ReplacedCharactersQuestion(encoding, replaced)), QMessageBox::NoButton,
                         this);
    question.setObjectName(QStringLiteral("EncodingQuestion"));
    QPushButton* utf8 = question.addButton(QStringLiteral("Сохранить в UTF-8"), QMessageBox::AcceptRole);
    utf8->setObjectName(QStringLiteral("SaveAsUtf8Button"));
    QPushButton* cancel = question.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelSaveButton"));
    // Enter and Escape both cancel, so switching the encoding takes a deliberate choice.
    question.setDefaultButton(cancel);
    question.setEscapeButton(cancel);
    question.exec();
    // Anything but the UTF-8 button leaves FileEncoding as it was.
    if (question.clickedButton() != utf8)
        return false;
    state_.FileEncoding = {Routines::TextEncoding::Utf8, false, false};
    ShowEncoding();
    return true;
}

// The label doesn't follow FileEncoding by itself: call this after each change to it.
void TForm1::ShowEncoding()
{
    const Routines::DocumentEncoding& encoding = state_.FileEncoding;
    QString text = QString::fromLatin1(Routines::EncodingName(encoding.encoding));
    // The mark is named for UTF-8 only; other encodings show the bare name.
    if (encoding.encoding == Routines::TextEncoding::Utf8 && encoding.byteOrderMark)
        text += QStringLiteral(" с BOM");
    EncodingLabel->setText(text);
}
