/*
 * Writes report text to a file and opens it in a dialog that shows it read-only, unwrapped and in
 * the system's fixed-width font. The window appears only after platform::writeFileAtomic succeeds.
 * It shows the same string that was written, not a copy read back from disk.
 */
#include "text_window.h"

#include "shell/message_box_interaction.h"

#include "platform/files.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace dormica::gui {

TextWindow::TextWindow(const QString& title, const QString& text, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTextWindow"));
    setWindowTitle(title);
    // The dialog deletes itself once closed, so the pointer that showTextFile returns is only
    // valid while the window is open.
    setAttribute(Qt::WA_DeleteOnClose);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("txtReport"));
    m_text->setReadOnly(true);
    // Without wrapping and with a fixed font, report columns built with spaces stay lined up, and
    // a long line scrolls sideways rather than breaking.
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->setPlainText(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close emits rejected, which closes the dialog; because of the delete-on-close attribute,
    // closing also destroys it.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(buttons);
    resize(720, 520);
}

QString TextWindow::text() const { return m_text->toPlainText(); }

TextWindow* showTextFile(const std::string& file, const std::string& cp1252, QWidget* parent, std::string* error)
{
    // When the write fails, the message goes to `error` only if a pointer was given, and no window
    // is made.
    if (auto w = platform::writeFileAtomic(file, cp1252); !w) {
        if (error)
            *error = w.error().message;
        return nullptr;
    }
    auto* window = new TextWindow(fromCore(file), fromCore(cp1252), parent);
    window->show();
    return window;
}

} // namespace dormica::gui
