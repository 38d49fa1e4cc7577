#include "chart/render/PlateText.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

namespace chart {

QFont plateFont()
{
    QFont font;
    // Noto Sans covers Latin, Greek and Cyrillic in one design; where it is not installed the
    // system's sans (DejaVu Sans on Debian) stands in. Emoji come from the colour emoji font
    // before any other: fontconfig's fallbacks would draw most of them in black and white from
    // DejaVu Sans. Everything else comes from the fallback fonts fontconfig finds per script.
    font.setFamilies({QStringLiteral("Noto Sans"), QStringLiteral("Noto Color Emoji")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(15);
    return font;
}

namespace {

// One line of `text`, centred in `room` points from x = inset, on a baseline that centres the
// plate font's line in `height` (fallback fonts with taller lines, as for Devanagari, must not
// move the name up). Returns the width the text needs.
double layOut(QTextLayout& layout, const QString& text, const QFont& font, bool rightToLeft, double room,
              double height)
{
    const QFontMetricsF metrics(font);
    const double baseline = (height - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setText(text);
    layout.setFont(font);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return 0;
    }
    line.setLineWidth(room);
    line.setPosition(QPointF(kPlateTextInset, baseline - line.ascent()));
    layout.endLayout();
    return line.naturalTextWidth();
}

}  // namespace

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
    out.rightToLeft = text.isRightToLeft();
    QTextLayout layout;
    // Most names fit: they are laid out once. A longer one is shortened and laid out again.
    if (layOut(layout, text, font, out.rightToLeft, room, plateSize.height()) > room) {
        text = QFontMetricsF(font).elidedText(text, Qt::ElideRight, room);
        layOut(layout, text, font, out.rightToLeft, room, plateSize.height());
    }
    out.shown = text;
    out.runs = layout.glyphRuns();
    return out;
}

}  // namespace chart
