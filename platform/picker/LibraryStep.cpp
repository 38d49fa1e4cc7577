#include "platform/picker/LibraryStep.h"

#include "platform/picker/PickerStyle.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui::picker {
namespace {

// How long a read may take before the panel shows.
constexpr int kRevealAfterMs = 300;

}  // namespace

LibraryStep::LibraryStep(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("libraryStep"));
    stylePickerPage(this);
    // The screen below shows through, dimmed by paintEvent.
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    // Clicks beside the panel reach nothing below.
    setAttribute(Qt::WA_NoMousePropagation);

    // The panel: a dark rounded card, in the picker's colours.
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("readingPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panel->setStyleSheet(
        QStringLiteral("#readingPanel { background: rgba(28, 28, 30, 240); border-radius: 14px; }"));
    auto* message = new QLabel(QStringLiteral("Opening the photo\u2026"), m_panel);
    message->setObjectName(QStringLiteral("readingMessage"));
    message->setAlignment(Qt::AlignCenter);
    QFont font = message->font();
    font.setPixelSize(17);
    message->setFont(font);
    m_cancel = makePickerButton(QStringLiteral("Cancel"), QStringLiteral("readingCancelButton"), m_panel);
    auto* panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(20, 20, 20, 10);
    panelLayout->setSpacing(10);
    panelLayout->addWidget(message);
    panelLayout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    m_panel->setMinimumWidth(240);
    m_panel->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(m_panel, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    m_reveal.setSingleShot(true);
    m_reveal.setInterval(kRevealAfterMs);
    connect(&m_reveal, &QTimer::timeout, this, &LibraryStep::revealPanel);
    connect(m_cancel, &QPushButton::clicked, this, &LibraryStep::cancelled);
}

void LibraryStep::showChoosing()
{
    m_reveal.stop();
    m_panel->hide();
}

void LibraryStep::showReading()
{
    m_panel->hide();
    m_reveal.start();
}

void LibraryStep::revealPanel()
{
    m_panel->show();
    // The keyboard, on this step, moves to the panel's only control, so that Return or Space
    // cancels as Escape does.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == this) m_cancel->setFocus(Qt::OtherFocusReason);
}

void LibraryStep::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), kModalDim);
}

void LibraryStep::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        emit cancelled();
        return;
    }
    QWidget::keyPressEvent(event);
}

void LibraryStep::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

}  // namespace ui::picker
