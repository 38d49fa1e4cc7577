#include "chart/render/ChartPainter.h"

#include <QPainter>

namespace chart {

// A first, plain version; the chart picture's own work fills these in.

void paintChart(QPainter& /*painter*/, const Canvas& /*canvas*/, const QRectF& /*exposed*/,
                const PhotoLookup& /*photos*/)
{}

ElementId photoButtonAt(const Canvas& /*canvas*/, QPointF /*point*/)
{
    return kNoElement;
}

double chartPictureScale(QSizeF /*contentSize*/)
{
    return 1.0;
}

QImage renderChartPicture(const Canvas& /*canvas*/, QSizeF /*contentSize*/, const PhotoLookup& /*photos*/)
{
    return {};
}

}  // namespace chart
