#pragma once
#include <QImage>
#include <QObject>
#include <QString>

#include <memory>

namespace ui::picker {

// A camera as the picker sees it: it starts and stops the live picture, sends each frame
// of it, and takes a still picture on request. The system camera is one; tests put one of
// their own in its place.
class CameraSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void start() = 0;
    virtual void stop() = 0;
    // Asks for a still picture; imageCaptured or errorOccurred follows.
    virtual void capture() = 0;

signals:
    void frameChanged(const QImage& frame);
    void imageCaptured(const QImage& image);
    void errorOccurred(const QString& message);
};

// Whether the system has a video input.
bool systemHasCamera();
// The system's default camera through Qt Multimedia. Without one, start() reports an error.
std::unique_ptr<CameraSource> makeSystemCameraSource();

}  // namespace ui::picker
