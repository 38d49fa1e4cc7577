/*
 * Wraps the default video input of Qt Multimedia as a CameraSource. A capture session ties the
 * camera, the still-picture capture and a video sink together, and their Qt signals are passed on
 * as frameChanged, imageCaptured and errorOccurred. Without a default device, every pointer stays
 * null, and start() and capture() then report an error through the event loop instead of emitting
 * it inside the call.
 */
#include "platform/picker/CameraSource.h"

#include <QCamera>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMetaObject>
#include <QVideoFrame>
#include <QVideoSink>

namespace ui::picker {
namespace {

class SystemCamera : public CameraSource {
public:
    SystemCamera()
    {
        const QCameraDevice device = QMediaDevices::defaultVideoInput();
        // No device: nothing is made, so every member stays null and start() answers with "No
        // camera was found."
        if (device.isNull()) return;
        m_camera = new QCamera(device, this);
        m_capture = new QImageCapture(this);
        m_sink = new QVideoSink(this);
        m_session = new QMediaCaptureSession(this);
        m_session->setCamera(m_camera);
        m_session->setImageCapture(m_capture);
        m_session->setVideoSink(m_sink);

        connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            // Frames that cannot be turned into an image are dropped, so the viewfinder keeps the
            // last good one.
            const QImage image = frame.toImage();
            if (!image.isNull()) emit frameChanged(image);
        });
        connect(m_capture, &QImageCapture::imageCaptured, this,
                [this](int, const QImage& image) { emit imageCaptured(image); });
        connect(m_capture, &QImageCapture::errorOccurred, this,
                [this](int, QImageCapture::Error, const QString& message) { emit errorOccurred(message); });
        connect(m_camera, &QCamera::errorOccurred, this,
                [this](QCamera::Error, const QString& message) { emit errorOccurred(message); });
    }

    ~SystemCamera() override
    {
        // The session lets go of the camera, capture and sink before they go.
        delete m_session;
    }

    void start() override
    {
        if (!m_camera) {
            // Reported from the event loop, as a camera's own errors are.
            QMetaObject::invokeMethod(
                this, [this] { emit errorOccurred(QStringLiteral("No camera was found.")); },
                Qt::QueuedConnection);
            return;
        }
        m_camera->start();
    }

    void stop() override
    {
        if (m_camera) m_camera->stop();
    }

    void capture() override
    {
        // Covers both a missing camera and one that is busy or still starting; the error is
        // queued, as in start().
        if (!m_capture || !m_capture->isReadyForCapture()) {
            QMetaObject::invokeMethod(
                this, [this] { emit errorOccurred(QStringLiteral("The camera is not ready.")); },
                Qt::QueuedConnection);
            return;
        }
        m_capture->capture();
    }

private:
    QCamera* m_camera = nullptr;
    QImageCapture* m_capture = nullptr;
    QVideoSink* m_sink = nullptr;
    QMediaCaptureSession* m_session = nullptr;
};

}  // namespace

bool systemHasCamera()
{
    return !QMediaDevices::videoInputs().isEmpty();
}

std::unique_ptr<CameraSource> makeSystemCameraSource()
{
    return std::make_unique<SystemCamera>();
}

}  // namespace ui::picker
