/*
 * Builds a read-only, non-wrapping text dialog with Print, Save As and Close buttons, and the free
 * functions that open one. Text is shown with CRLF folded to LF. Saving turns LF back into CRLF,
 * unless a file was set with setFile, in which case that file's bytes are copied instead. The file
 * and print dialogs are reached only through saveChooser and choosePrinter; the constructor sets
 * them to real dialogs, and they can be replaced afterwards. showTextFile writes the text to disk
 * first and only opens a window bound to that file once the write has succeeded.
 */
#include "gui/shell/text_window.h"

#include "gui/shell/controls.h"
#include "gui/shell/message_box_interaction.h"
#include "gui/shell/window_placement.h"

#include "platform/files.h"
#include "platform/settings_store.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace dormica::gui {

namespace {

QString pathText(const std::filesystem::path& file) { return QString::fromStdString(file.string()); }

} // namespace

TextWindow::TextWindow(const QString& title, const QString& text, const QFont& font, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTextWindow"));
    setWindowTitle(title);
    // The dialog deletes itself once closed, so a pointer returned by showTextWindow or
    // showTextFile is valid only until then.
    setAttribute(Qt::WA_DeleteOnClose);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("txtText"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(font);
    QString plain = text;
    // Only CRLF pairs are folded, and a lone CR is left as it is. saveAs reverses the folding for
    // text that has no file.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_text->setPlainText(plain);
    auto* printButton = namedButton(this, "cmdPrint", QStringLiteral("Print"));
    auto* saveButton = namedButton(this, "cmdSaveAs", QStringLiteral("Save As"));
    auto* closeButton = namedButton(this, "cmdClose", QStringLiteral("Close"));
    // With auto-default off, pressing Enter does not trigger whichever of the three buttons has
    // focus.
    for (auto* b : {printButton, saveButton, closeButton})
        b->setAutoDefault(false);
    connect(printButton, &QPushButton::clicked, this, &TextWindow::print);
    connect(saveButton, &QPushButton::clicked, this, &TextWindow::save);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(printButton);
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addLayout(buttons);
    saveChooser = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Save As"), proposed);
    };
    choosePrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
    resize(720, 520);
}

QString TextWindow::text() const { return m_text->toPlainText(); }

bool TextWindow::saveAs(const QString& target) const
{
    // text() returns a copy, so this replace does not touch the widget. If m_file is set but
    // cannot be read, the displayed text is saved instead.
    std::string bytes = toCore(text().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    if (!m_file.empty())
        if (auto read = platform::readFile(m_file))
            bytes = *read;
    return static_cast<bool>(platform::writeFileAtomic(std::filesystem::path(target.toStdString()), bytes));
}

void TextWindow::save()
{
    const QString proposed = m_file.empty() ? QString() : pathText(m_file);
    const QString target = saveChooser(proposed);
    // An empty target means the chooser was cancelled, so nothing is written and no warning is
    // shown.
    if (!target.isEmpty() && !saveAs(target))
        QMessageBox::warning(this, windowTitle(), QStringLiteral("Could not save ") + target);
}

void TextWindow::print()
{
    QPrinter printer(QPrinter::HighResolution);
    // Printed to a file, the text lands beside its own file, not in the home folder.
    if (!m_file.empty()) {
        auto pdf = m_file;
        // For example, "list.txt" becomes "list.pdf" in the same folder. This name is only preset
        // on the printer, and the user can still change it in the dialog.
        pdf.replace_extension(".pdf");
        printer.setOutputFileName(pathText(pdf));
    }
    if (choosePrinter(printer))
        m_text->print(&printer);
}

QFont notePadFont(const platform::SettingsStore& settings)
{
    // The size is taken from the settings within 4 to 72 points, with 10 as the default.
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
    // keepOnScreen is called after show(), once the window has a frame and a screen to measure.
    keepOnScreen(window);
    return window;
}

TextWindow* showTextFile(const std::string& file, const std::string& cp1252, QWidget* parent, std::string* error,
                         const QFont& font)
{
    // Nothing is opened when the write fails; the error message is copied out only when the caller
    // passed a place for it.
    if (auto w = platform::writeFileAtomic(file, cp1252); !w) {
        if (error)
            *error = w.error().message;
        return nullptr;
    }
    // The window title is the file path.
    auto* window = showTextWindow(parent, fromCore(file), fromCore(cp1252), font);
    window->setFile(file);
    return window;
}

} // namespace dormica::gui
