/*
 * Lays out the edit page and keeps its zoom slider and zoom buttons in step with the CropView both
 * ways. The slider maps 0 .. kSliderSteps logarithmically onto zoom 1 .. kMaxZoom. Moving it calls
 * CropView::setZoom(), whose cropChanged() runs syncSlider(), which sets the slider back under
 * m_syncing so the echo does not zoom again. Buttons and keys only emit chosen() or cancelled();
 * the owner reads croppedImage().
 */
#include "platform/picker/EditStep.h"

#include "platform/picker/CropView.h"
#include "platform/picker/PickerStyle.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace ui::picker {
namespace {

// Over the log of the zoom range one step multiplies the zoom by 5^(1/1000), about 1.0016.
constexpr int kSliderSteps = 1000;
// From zoom 1, about seven presses (1.25^7 is about 4.8) nearly reach the maximum; the eighth is
// clamped to 5.
constexpr double kButtonZoom = 1.25;

}  // namespace

EditStep::EditStep(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("editStep"));
    stylePickerPage(this);

    auto* title = new QLabel(QStringLiteral("Move and Scale"), this);
    title->setObjectName(QStringLiteral("editTitle"));
    title->setAlignment(Qt::AlignCenter);
    QFont titleFont = title->font();
    titleFont.setPixelSize(17);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    title->setFixedHeight(56);

    m_crop = new CropView(this);

    // The label is the minus sign character, the same width as the plus.
    m_zoomOut = makePickerButton(QStringLiteral("\u2212"), QStringLiteral("zoomOutButton"), this,
                                 QStringLiteral("Zoom Out"));
    m_zoomIn = makePickerButton(QStringLiteral("+"), QStringLiteral("zoomInButton"), this,
                                QStringLiteral("Zoom In"));
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("zoomSlider"));
    m_slider->setAccessibleName(QStringLiteral("Zoom"));
    m_slider->setRange(0, kSliderSteps);
    // A page step is a tenth of the range, a zoom factor of 5^0.1, about 1.17.
    m_slider->setPageStep(kSliderSteps / 10);
    m_slider->setMinimumHeight(kTouchTarget);

    auto* zoomRow = new QHBoxLayout;
    zoomRow->setContentsMargins(16, 8, 16, 0);
    zoomRow->setSpacing(8);
    zoomRow->addWidget(m_zoomOut);
    zoomRow->addWidget(m_slider, 1);
    zoomRow->addWidget(m_zoomIn);

    auto* cancel = makePickerButton(QStringLiteral("Cancel"), QStringLiteral("cancelButton"), this);
    auto* choose = makePickerButton(QStringLiteral("Choose"), QStringLiteral("chooseButton"), this);
    QFont chooseFont = choose->font();
    chooseFont.setWeight(QFont::DemiBold);
    choose->setFont(chooseFont);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 8, 8, 16);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    buttons->addWidget(choose);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addWidget(m_crop, 1);
    layout->addLayout(zoomRow);
    layout->addLayout(buttons);

    // The crop view takes the keyboard first, so the arrow and zoom keys work at once; Tab
    // then goes through the controls from top to bottom.
    setTabOrder(m_crop, m_zoomOut);
    setTabOrder(m_zoomOut, m_slider);
    setTabOrder(m_slider, m_zoomIn);
    setTabOrder(m_zoomIn, cancel);
    setTabOrder(cancel, choose);

    connect(m_zoomIn, &QPushButton::clicked, this, [this] { m_crop->zoomBy(kButtonZoom); });
    connect(m_zoomOut, &QPushButton::clicked, this, [this] { m_crop->zoomBy(1 / kButtonZoom); });
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        if (m_syncing) return;
        // The slider is logarithmic, so each step of it zooms by the same factor.
        m_crop->setZoom(std::pow(CropGeometry::kMaxZoom, double(value) / kSliderSteps));
    });
    connect(m_crop, &CropView::cropChanged, this, &EditStep::syncSlider);
    connect(cancel, &QPushButton::clicked, this, &EditStep::cancelled);
    connect(choose, &QPushButton::clicked, this, &EditStep::chosen);
    // Run once before any picture: zoom() is 1 for an empty geometry, so the slider starts at 0
    // with zoom out disabled.
    syncSlider();
}

void EditStep::setImage(const QImage& image)
{
    m_crop->setImage(image);
}

QImage EditStep::croppedImage() const
{
    return m_crop->croppedImage();
}

void EditStep::syncSlider()
{
    const double zoom = m_crop->geometry().zoom();
    // Without the guard, setValue's valueChanged would set the zoom from the rounded slider value,
    // nudging the exact zoom a drag or pinch gave and emitting cropChanged() again.
    m_syncing = true;
    m_slider->setValue(
        static_cast<int>(std::lround(std::log(zoom) / std::log(CropGeometry::kMaxZoom) * kSliderSteps)));
    m_syncing = false;
    // The tolerance treats a zoom computed a hair off 1 or 5 by floating division as at the limit,
    // so the button is disabled there.
    m_zoomOut->setEnabled(zoom > 1.0 + 1e-9);
    m_zoomIn->setEnabled(zoom < CropGeometry::kMaxZoom - 1e-9);
}

void EditStep::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit chosen();
        break;
    case Qt::Key_Escape:
        emit cancelled();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void EditStep::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Focus moves to the crop view on each show, by a reason other than a click, so the arrow and
    // zoom keys work at once.
    m_crop->setFocus(Qt::OtherFocusReason);
}

}  // namespace ui::picker
