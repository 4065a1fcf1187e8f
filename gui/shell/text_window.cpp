#include "text_window.h"

#include "message_box_interaction.h"

#include "platform/files.h"
#include "platform/settings_store.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace dormica::gui {

TextWindow::TextWindow(const QString& title, const QString& text, const QFont& font, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTextWindow"));
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("txtText"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(font);
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_text->setPlainText(plain);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(buttons);
    resize(720, 520);
}

QString TextWindow::text() const { return m_text->toPlainText(); }

QFont notePadFont(const platform::SettingsStore& settings)
{
    QFont font(fromCore(settings.get("RWT", "Printer", "NotePadFont", "Courier New")),
               settings.getIntInRange("RWT", "Printer", "NotePadFontSize", 10, 4, 72));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

TextWindow* showTextWindow(QWidget* parent, const QString& title, const QString& text, const QFont& font)
{
    auto* window = new TextWindow(title, text, font, parent);
    window->show();
    return window;
}

TextWindow* showTextFile(const std::string& file, const std::string& cp1252, QWidget* parent, std::string* error,
                         const QFont& font)
{
    if (auto w = platform::writeFileAtomic(file, cp1252); !w) {
        if (error)
            *error = w.error().message;
        return nullptr;
    }
    return showTextWindow(parent, fromCore(file), fromCore(cp1252), font);
}

} // namespace dormica::gui
