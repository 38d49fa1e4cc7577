#include "platform/AlertController.h"

#include "platform/Accessibility.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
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

// The dimmed layer behind the panel. It takes every mouse event so that nothing below is
// touched while the alert is up, and hears the keys that no action button took.
class Dimmer : public QWidget {
public:
    explicit Dimmer(std::function<void(int)> onKey) : m_onKey(std::move(onKey)) {}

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
    void keyPressEvent(QKeyEvent* e) override
    {
        const int key = e->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) && !e->isAutoRepeat()) {
            m_onKey(key);
            e->accept();
            return;
        }
        QWidget::keyPressEvent(e);
    }

private:
    std::function<void(int)> m_onKey;
};

// The panel: a light rounded card.
class Panel : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 250, 252));
        p.drawRoundedRect(QRectF(rect()), 14, 14);
    }
};

// One action's button: a rounded plate across its share of the action row. The default
// action is filled with the tint, the others are light with tinted text (red for a destructive
// one); the button that has the keyboard wears a ring.
class ActionButton : public QPushButton {
public:
    ActionButton(const QString& title, AlertActionStyle style, bool isDefault, QWidget* parent)
        : QPushButton(title, parent),
          m_style(style),
          m_default(isDefault)
    {
        setMinimumHeight(44);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Return presses the button that has the keyboard.
        setAutoDefault(true);
        setCursor(Qt::PointingHandCursor);
        QFont f = font();
        f.setPixelSize(17);
        f.setBold(isDefault);
        setFont(f);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QColor tint(0, 122, 255);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF plate = QRectF(rect()).adjusted(3, 3, -3, -3);
        QColor fill = m_default ? tint : QColor(229, 229, 234);
        if (isDown()) fill = fill.darker(115);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(plate, 10, 10);
        if (hasFocus()) {
            QPen ring(QColor(0, 64, 160));
            ring.setWidthF(2.5);
            p.setPen(ring);
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(rect()).adjusted(1.25, 1.25, -1.25, -1.25), 12, 12);
        }
        QColor ink = m_default ? QColor(Qt::white) : tint;
        if (!m_default && m_style == AlertActionStyle::Destructive) ink = QColor(255, 59, 48);
        p.setPen(ink);
        p.drawText(plate, Qt::AlignCenter | Qt::TextSingleLine, text());
    }

private:
    AlertActionStyle m_style;
    bool m_default;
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

std::optional<std::size_t> AlertController::defaultActionIndex() const
{
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        if (m_actions[i].style() == AlertActionStyle::Default) return i;
    }
    if (m_actions.size() == 1) return 0;
    return std::nullopt;
}

std::optional<std::size_t> AlertController::cancelActionIndex() const
{
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        if (m_actions[i].style() == AlertActionStyle::Cancel) return i;
    }
    if (m_actions.size() == 1) return 0;
    return std::nullopt;
}

void AlertController::keyPressed(int key)
{
    const std::optional<std::size_t> index =
        key == Qt::Key_Escape ? cancelActionIndex() : defaultActionIndex();
    if (index) tap(*index);
}

void AlertController::loadView()
{
    auto* dim = new Dimmer([this](int key) { keyPressed(key); });
    dim->setObjectName(QStringLiteral("alertOverlay"));
    auto* outer = new QVBoxLayout(dim);
    outer->setAlignment(Qt::AlignCenter);

    auto* sheet = new Panel(dim);
    sheet->setObjectName(QStringLiteral("alertSheet"));
    markAsAlert(sheet);
    sheet->setFixedWidth(270);
    sheet->setAccessibleName(m_title.isEmpty() ? m_message : m_title);
    sheet->setAccessibleDescription(m_title.isEmpty() ? QString() : m_message);
    QPalette pal = sheet->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    sheet->setPalette(pal);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(16, 20, 16, 14);
    layout->setSpacing(4);

    auto* title = new QLabel(m_title, sheet);
    title->setObjectName(QStringLiteral("alertTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    QFont bold = title->font();
    bold.setPixelSize(17);
    bold.setBold(true);
    title->setFont(bold);
    title->setVisible(!m_title.isEmpty());
    layout->addWidget(title);

    auto* message = new QLabel(m_message, sheet);
    message->setObjectName(QStringLiteral("alertMessage"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    QFont body = message->font();
    body.setPixelSize(13);
    message->setFont(body);
    message->setVisible(!m_message.isEmpty());
    layout->addWidget(message);

    // The action row spans the panel: two actions share it side by side, one or more than
    // two take it one above the other.
    QBoxLayout* buttons = m_actions.size() == 2 ? static_cast<QBoxLayout*>(new QHBoxLayout)
                                                : static_cast<QBoxLayout*>(new QVBoxLayout);
    buttons->setSpacing(2);
    layout->addSpacing(14);
    layout->addLayout(buttons);
    const std::optional<std::size_t> preferred = defaultActionIndex();
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        auto* b = new ActionButton(m_actions[i].title(), m_actions[i].style(), preferred == i, sheet);
        b->setObjectName(QStringLiteral("alertAction_") + m_actions[i].title());
        connect(b, &QPushButton::clicked, this, [this, i] { tap(i); });
        buttons->addWidget(b);
        m_buttons.push_back(b);
    }
    // As tall as its wrapped lines need at its width: a centred panel gets only its size hint.
    sheet->setFixedHeight(layout->heightForWidth(sheet->width()));
    outer->addWidget(sheet, 0, Qt::AlignCenter);
    setView(dim);
}

void AlertController::viewDidAppear(bool)
{
    shownAlerts().push_back(this);
    // The keyboard starts on the default action; without one, on the cancel action, so that
    // Return never presses a destructive one by itself.
    const std::size_t first = defaultActionIndex().value_or(cancelActionIndex().value_or(0));
    if (first < m_buttons.size()) m_buttons[first]->setFocus(Qt::OtherFocusReason);
    announceAlert(view()->findChild<QWidget*>(QStringLiteral("alertSheet")));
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
