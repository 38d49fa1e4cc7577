#pragma once
#include <QImage>
#include <QString>

#include <string>

namespace ui {

// A picture. A default-constructed image is "no picture": operations that take one treat
// it as absent.
class Image {
public:
    Image() = default;
    explicit Image(QImage image) : m_image(std::move(image)) {}

    // Looks the name up among the application's pictures (":/images/"), trying the name as
    // given and then with ".png" and ".jpg" added. A missing or unreadable picture gives no
    // picture, never an error. Pictures found are decoded once and kept for later requests.
    static Image imageNamed(const std::string& name);

    bool isNull() const { return m_image.isNull(); }
    explicit operator bool() const { return !isNull(); }
    const QImage& qimage() const { return m_image; }
    QSizeF size() const { return QSizeF(m_image.size()); }

private:
    QImage m_image;
};

}  // namespace ui
