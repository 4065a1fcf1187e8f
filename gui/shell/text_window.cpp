#include "text_window.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace dormica::gui {

QWidget* showTextWindow(QWidget* parent, const QString& title, const QString& text)
{
    auto* window = new QDialog(parent);
    window->setObjectName(QStringLiteral("frmTextViewer"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    auto* box = new QPlainTextEdit(window);
    box->setObjectName(QStringLiteral("txtText"));
    box->setReadOnly(true);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box->setPlainText(plain);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
    QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::close);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(box);
    layout->addWidget(buttons);
    window->resize(640, 480);
    window->show();
    return window;
}

} // namespace dormica::gui
