/*
 * Shows a frameless, always-on-top window with the product name and version, and emits finished()
 * only after two things have both happened: a single-shot timer has run out, and the window has
 * been shown and has had one event-loop turn. The timer's lambda and the deferred lambda queued
 * from showEvent each set their own flag and then call check(). check() acts only when both flags
 * are set, and only once.
 */
#include "gui/shell/splash.h"

#include "version.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace dormica::gui {

Splash::Splash(int showMilliseconds, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    // The window must outlive close(), because check() closes it first and then emits finished()
    // from this same object.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setStyleSheet(QStringLiteral("#frmSplash { background: #0b5d3b; border: 2px solid #e8c547; }"
                                 "QLabel { color: white; }"));
    // Without this attribute, a plain QWidget does not paint the #frmSplash background and border
    // from the style sheet.
    setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(48, 36, 48, 36);
    auto* product = new QLabel(QString::fromUtf8(kProductName), this);
    product->setObjectName(QStringLiteral("lblProductName"));
    QFont big = product->font();
    big.setPointSize(big.pointSize() * 3);
    big.setBold(true);
    product->setFont(big);
    product->setAlignment(Qt::AlignCenter);
    auto* version = new QLabel(QStringLiteral("Version %1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision),
                               this);
    version->setObjectName(QStringLiteral("lblVersion"));
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(product);
    layout->addWidget(version);

    m_timer.setSingleShot(true);
    m_timer.setInterval(showMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_timeUp = true;
        check();
    });
}

void Splash::launch()
{
    // The window is sized to its layout before centring, so rect() is the final size. Without a
    // primary screen it is shown wherever it already is.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    startCountdown();
    show();
    raise();
}

void Splash::startCountdown() { m_timer.start(); }

void Splash::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Ready once the shown window has had its first chance to paint.
    QTimer::singleShot(0, this, [this] {
        m_ready = true;
        check();
    });
}

void Splash::check()
{
    if (m_done || !m_timeUp || !m_ready)
        return;
    // The flag is set before close(), so a later call, such as one from a second showEvent,
    // returns at the guard instead of emitting twice.
    m_done = true;
    close();
    emit finished();
}

} // namespace dormica::gui
