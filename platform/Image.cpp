#include "platform/Image.h"

#include <QFile>

namespace ui {

Image Image::imageNamed(const std::string& name)
{
    if (name.empty()) return {};
    const QString base = QStringLiteral(":/images/") + QString::fromStdString(name);
    for (const QString& candidate : {base, base + QStringLiteral(".png"), base + QStringLiteral(".jpg")}) {
        if (!QFile::exists(candidate)) continue;
        QImage image(candidate);
        if (!image.isNull()) return Image(std::move(image));
    }
    return {};
}

}  // namespace ui
