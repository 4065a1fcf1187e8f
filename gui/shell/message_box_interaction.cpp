/*
 * Answers core's questions and messages with Qt message boxes. It converts text between core's
 * Windows-1252 bytes and QString, going through UTF-8 in both directions.
 */
#include "gui/shell/message_box_interaction.h"

#include "shell/cp1252.h"

#include <QMessageBox>

namespace dormica::gui {

QString fromCore(std::string_view cp1252) { return QString::fromStdString(shell::toUtf8(cp1252)); }
void reportFailure(shell::UserInteraction& ui, const Error& error, std::string_view procedure, std::string_view form)
{
    // numberOf keeps the error's own number and falls back to the file-access number; errorText
    // builds the box's text from that number, the message, the procedure and the form.
    ui.error(shell::errorText(shell::numberOf(error, shell::ErrorNumber::PathFileAccess), error.message, procedure,
                              form, true));
}

void reportCommit(shell::UserInteraction& ui, const Error& error, std::string_view procedure, std::string_view form)
{
    // Code 0 marks a refused change rather than a failure, so it gets a plain information box.
    if (error.code == 0)
        ui.inform(error.message);
    else
        reportFailure(ui, error, procedure, form);
}

std::string toCore(const QString& text) { return shell::fromUtf8(text.toStdString()); }

shell::Answer MessageBoxInteraction::ask(const shell::Question& q)
{
    QMessageBox box(m_parent);
    box.setWindowTitle(q.title.empty() ? QStringLiteral("Dormica Pairs") : fromCore(q.title));
    box.setText(fromCore(q.text));
    switch (q.icon) {
    case shell::Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case shell::Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case shell::Icon::Information: box.setIcon(QMessageBox::Information); break;
    case shell::Icon::Question: box.setIcon(QMessageBox::Question); break;
    case shell::Icon::None: break;
    }
    // Yes and No are always offered; Cancel is added only when the question asks for it.
    auto buttons = QMessageBox::Yes | QMessageBox::No;
    if (q.withCancel)
        buttons |= QMessageBox::Cancel;
    box.setStandardButtons(buttons);
    // A default of neither Yes nor No selects Cancel.
    box.setDefaultButton(q.defaultButton == shell::Answer::Yes  ? QMessageBox::Yes
                         : q.defaultButton == shell::Answer::No ? QMessageBox::No
                                                                : QMessageBox::Cancel);
    // exec blocks until the box is answered and returns the value of the chosen standard button,
    // which is compared against Yes and Cancel.
    const int r = box.exec();
    if (r == QMessageBox::Yes)
        return shell::Answer::Yes;
    if (r == QMessageBox::Cancel)
        return shell::Answer::Cancel;
    return shell::Answer::No;  // No, or the box closed
}

void MessageBoxInteraction::inform(std::string_view text)
{
    // Every message box uses the same fixed title; inform, warn and error differ only in icon.
    QMessageBox::information(m_parent, QStringLiteral("Dormica Pairs"), fromCore(text));
}

void MessageBoxInteraction::warn(std::string_view text)
{
    QMessageBox::warning(m_parent, QStringLiteral("Dormica Pairs"), fromCore(text));
}

void MessageBoxInteraction::error(std::string_view text)
{
    QMessageBox::critical(m_parent, QStringLiteral("Dormica Pairs"), fromCore(text));
}

} // namespace dormica::gui
