#include "platform/AlertController.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {
namespace {

std::vector<AlertController*>& shownAlerts()
{
    static std::vector<AlertController*> alerts;
    return alerts;
}

// The dimmed layer behind the sheet. It takes every mouse event so that nothing below is
// touched while the alert is up.
class Dimmer : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 0, 0, 102));
    }
    bool event(QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            return true;
        default:
            return QWidget::event(e);
        }
    }
};

}  // namespace

AlertAction AlertAction::actionWithTitle(const QString& title, AlertActionStyle style, Handler handler)
{
    AlertAction a;
    a.m_title = title;
    a.m_style = style;
    a.m_handler = std::move(handler);
    return a;
}

std::unique_ptr<AlertController> AlertController::alertControllerWithTitle(
    const QString& title, const QString& message, AlertControllerStyle preferredStyle)
{
    std::unique_ptr<AlertController> alert(new AlertController);
    alert->m_title = title;
    alert->m_message = message;
    alert->m_style = preferredStyle;
    // The screen below stays in place and appeared.
    alert->setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
    return alert;
}

AlertController::~AlertController()
{
    auto& alerts = shownAlerts();
    alerts.erase(std::remove(alerts.begin(), alerts.end(), this), alerts.end());
}

void AlertController::addAction(AlertAction action)
{
    m_actions.push_back(std::move(action));
}

void AlertController::loadView()
{
    auto* dim = new Dimmer;
    dim->setObjectName(QStringLiteral("alertOverlay"));
    auto* outer = new QVBoxLayout(dim);
    outer->setAlignment(Qt::AlignCenter);

    auto* sheet = new QFrame(dim);
    sheet->setObjectName(QStringLiteral("alertSheet"));
    sheet->setFixedWidth(270);
    sheet->setAutoFillBackground(true);
    QPalette pal = sheet->palette();
    pal.setColor(QPalette::Window, QColor(246, 246, 246));
    pal.setColor(QPalette::WindowText, Qt::black);
    sheet->setPalette(pal);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(16, 18, 16, 10);
    layout->setSpacing(6);

    auto* title = new QLabel(m_title, sheet);
    title->setObjectName(QStringLiteral("alertTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setVisible(!m_title.isEmpty());
    layout->addWidget(title);

    auto* message = new QLabel(m_message, sheet);
    message->setObjectName(QStringLiteral("alertMessage"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    message->setVisible(!m_message.isEmpty());
    layout->addWidget(message);

    // Two actions stand side by side, more stand in a column.
    QBoxLayout* buttons = m_actions.size() == 2 ? static_cast<QBoxLayout*>(new QHBoxLayout)
                                                : static_cast<QBoxLayout*>(new QVBoxLayout);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        auto* b = new QPushButton(m_actions[i].title(), sheet);
        b->setObjectName(QStringLiteral("alertAction_") + m_actions[i].title());
        b->setFlat(true);
        if (m_actions[i].style() == AlertActionStyle::Cancel) {
            QFont f = b->font();
            f.setBold(true);
            b->setFont(f);
        }
        connect(b, &QPushButton::clicked, this, [this, i] { tap(i); });
        buttons->addWidget(b);
        m_buttons.push_back(b);
    }
    outer->addWidget(sheet, 0, Qt::AlignCenter);
    setView(dim);
}

void AlertController::viewDidAppear(bool)
{
    shownAlerts().push_back(this);
    if (!m_buttons.empty()) m_buttons.front()->setFocus();
}

void AlertController::viewDidDisappear(bool)
{
    auto& alerts = shownAlerts();
    alerts.erase(std::remove(alerts.begin(), alerts.end(), this), alerts.end());
}

AlertController* AlertController::visibleAlert()
{
    return shownAlerts().empty() ? nullptr : shownAlerts().back();
}

QPushButton* AlertController::buttonForAction(const QString& title) const
{
    for (std::size_t i = 0; i < m_actions.size() && i < m_buttons.size(); ++i) {
        if (m_actions[i].title() == title) return m_buttons[i];
    }
    return nullptr;
}

bool AlertController::tapActionWithTitle(const QString& title)
{
    if (m_tapped) return false;
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        if (m_actions[i].title() == title) {
            tap(i);
            return true;
        }
    }
    return false;
}

void AlertController::tap(std::size_t index)
{
    // A second tap before the alert is gone does nothing.
    if (m_tapped || index >= m_actions.size()) return;
    m_tapped = true;
    const AlertAction action = m_actions[index];
    dismissViewControllerAnimated(true);
    if (action.handler()) action.handler()(action);
}

}  // namespace ui
