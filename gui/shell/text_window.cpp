#include "text_window.h"

#include "message_box_interaction.h"

#include "platform/files.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace dormica::gui {

TextWindow::TextWindow(const QString& title, const QString& fontFamily, int fontSize, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmTextView"));
    setWindowTitle(title);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("txtView"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The chosen family when the desktop has it; any fixed-width font otherwise,
    // since the diagrams and lists are laid out by column.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (!fontFamily.isEmpty() && QFontDatabase::hasFamily(fontFamily))
        font.setFamily(fontFamily);
    if (fontSize > 0)
        font.setPointSize(fontSize);
    m_text->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    resize(820, 600);
}

bool TextWindow::load(const std::filesystem::path& file)
{
    auto bytes = platform::readFile(file);
    if (!bytes)
        return false;
    QString text = fromCore(*bytes);
    text.remove(QLatin1Char('\r'));
    m_text->setPlainText(text);
    return true;
}

QString TextWindow::text() const { return m_text->toPlainText(); }

} // namespace dormica::gui
