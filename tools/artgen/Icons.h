#pragma once
#include <QImage>
#include <QString>

#include <vector>

namespace artgen {

struct Picture {
    QString fileName;
    QImage image;
};

// The small controls: the married toggle, the row add and remove buttons, the photo placeholder
// and the chart's back and menu buttons. All have transparent backgrounds.
std::vector<Picture> drawIcons();

}  // namespace artgen
