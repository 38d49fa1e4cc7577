#include "chart/render/PlateText.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

namespace chart {

QFont plateFont()
{
    QFont font;
    // Noto Sans covers Latin, Greek and Cyrillic in one design; DejaVu Sans stands in where it
    // is not installed. Everything else reaches the fallback fonts through fontconfig.
    font.setFamilies({QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(15);
    return font;
}

PlateText layoutPlateText(const QString& name, QSizeF plateSize)
{
    PlateText out;
    const QFont font = plateFont();
    const double room = std::max(0.0, plateSize.width() - 2 * kPlateTextInset);
    // One line: line breaks and tabs in a typed name are shown as spaces.
    QString text = name;
    for (QChar& c : text)
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    out.shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, room);
    out.rightToLeft = out.shown.isRightToLeft();

    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(out.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    QTextLayout layout(out.shown, font);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return out;
    }
    line.setLineWidth(room);
    line.setPosition(QPointF(kPlateTextInset, (plateSize.height() - line.height()) / 2));
    layout.endLayout();
    out.runs = layout.glyphRuns();
    return out;
}

}  // namespace chart
