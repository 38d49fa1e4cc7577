/*
 * Builds the picker's camera page: a viewfinder above a bar holding Cancel, the shutter and an
 * empty spacer. The viewfinder paints the latest frame on black, or shows a centred message
 * whenever it has no frame. start() takes a CameraSource, sends its frames to the viewfinder, and
 * turns its results into captured or an error message; stop() cuts those connections and lets the
 * source go. m_capturing allows only one capture request at a time.
 */
#include "platform/picker/CameraStep.h"

#include "platform/View.h"
#include "platform/picker/CameraSource.h"
#include "platform/picker/PickerStyle.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui::picker {

Viewfinder::Viewfinder(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("viewfinder"));
    setAccessibleName(QStringLiteral("Camera"));
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("viewfinderMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    QFont font = m_message->font();
    font.setPixelSize(17);
    m_message->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(m_message);
}

void Viewfinder::setFrame(const QImage& frame)
{
    m_frame = frame;
    // A null frame, from stop() or from an error, brings the message back in place of the picture.
    m_message->setVisible(m_frame.isNull());
    update();
}

void Viewfinder::setMessage(const QString& message)
{
    m_message->setText(message);
    // Text set while a frame is showing stays hidden until the frame is cleared.
    m_message->setVisible(m_frame.isNull());
}

QString Viewfinder::message() const
{
    return m_message->text();
}

void Viewfinder::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (m_frame.isNull()) return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Scaled to fit without distortion: a 640x480 frame in an 800x400 view is drawn at 533x400,
    // and the black fill shows on either side.
    p.drawImage(contentRect(QSizeF(m_frame.size()), QRectF(rect()), ContentMode::ScaleToFitKeepingRatio),
                m_frame);
}

CameraStep::CameraStep(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cameraStep"));
    stylePickerPage(this);

    m_viewfinder = new Viewfinder(this);
    m_shutter = new ShutterButton(this);
    m_cancel = makePickerButton(QStringLiteral("Cancel"), QStringLiteral("cameraCancelButton"), this);

    // The shutter stays in the middle: the space right of it is as wide as "Cancel".
    auto* right = new QWidget(this);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(8, 12, 8, 20);
    bar->addWidget(m_cancel, 1, Qt::AlignLeft);
    bar->addWidget(m_shutter, 0, Qt::AlignCenter);
    bar->addWidget(right, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 44, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_viewfinder, 1);
    layout->addLayout(bar);

    setTabOrder(m_shutter, m_cancel);
    connect(m_shutter, &ShutterButton::clicked, this, &CameraStep::takePicture);
    connect(m_cancel, &QPushButton::clicked, this, &CameraStep::cancelled);
    // Until start() is called, the page shows an empty message, the shutter is disabled and Cancel
    // has the focus.
    showUnavailable({});
}

CameraStep::~CameraStep()
{
    stop();
}

void CameraStep::start(std::unique_ptr<CameraSource> source)
{
    // Any earlier source is disconnected and let go first; a null source only stops the old one.
    stop();
    if (!source) return;
    m_source = source.release();
    // Ownership moves from the unique_ptr to the page as Qt parent, so the source goes with the
    // page.
    m_source->setParent(this);
    m_capturing = false;
    m_viewfinder->setFrame({});
    m_viewfinder->setMessage(QStringLiteral("Starting the camera\u2026"));
    m_shutter->setEnabled(true);
    connect(m_source, &CameraSource::frameChanged, m_viewfinder, &Viewfinder::setFrame);
    connect(m_source, &CameraSource::imageCaptured, this, [this](const QImage& image) {
        m_capturing = false;
        // A null picture ends the capture without emitting anything.
        if (!image.isNull()) emit captured(image);
    });
    connect(m_source, &CameraSource::errorOccurred, this, [this](const QString& message) {
        m_capturing = false;
        // Clearing the frame makes the message visible; the shutter can be pressed again.
        m_viewfinder->setFrame({});
        m_viewfinder->setMessage(message);
    });
    m_shutter->setFocus(Qt::OtherFocusReason);
    m_source->start();
}

void CameraStep::stop()
{
    if (m_source) {
        m_source->disconnect(this);
        // Both receivers are cut off, so no frame or result from the old source reaches the page
        // afterwards.
        m_source->disconnect(m_viewfinder);
        m_source->stop();
        // The source may be in the middle of sending a signal to us.
        m_source->deleteLater();
        m_source = nullptr;
    }
    m_capturing = false;
    m_viewfinder->setFrame({});
}

void CameraStep::showUnavailable(const QString& message)
{
    stop();
    m_viewfinder->setMessage(message);
    m_shutter->setEnabled(false);
    m_cancel->setFocus(Qt::OtherFocusReason);
}

void CameraStep::takePicture()
{
    // Repeated clicks or keys are ignored until imageCaptured, errorOccurred or stop() resets the
    // flag.
    if (!m_source || m_capturing) return;
    m_capturing = true;
    m_source->capture();
}

void CameraStep::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        emit cancelled();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // Without a source, as after showUnavailable, takePicture does nothing, even though the
    // shutter is disabled.
    case Qt::Key_Space:
        takePicture();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

}  // namespace ui::picker
