#include "chart/render/PlateText.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

#include "textruns/QuietRuns.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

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

thread_local qsizetype g_unitsLaidOut = 0;

// One line of `text`, centred in `room` points from x = inset, on a baseline that centres the
// plate font's line in `height` (fallback fonts with taller lines, as for Devanagari, must not
// move the name up). Returns the width the text needs.
double layOut(QTextLayout& layout, const QString& text, const QFont& font, bool rightToLeft, double room,
              double height)
{
    g_unitsLaidOut += text.size();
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

double roomOn(QSizeF plateSize)
{
    return std::max(0.0, plateSize.width() - 2 * kPlateTextInset);
}

// How much of a long name is laid out first, in UTF-16 units: a plate shows about a dozen
// characters.
constexpr qsizetype kFirstPart = 24;

// The most UTF-16 units of a name laid out for each point of the width it is laid out to reach:
// far more than any script needs to fill a point (a letter with all its marks takes a few
// units and several points), so only names of characters that draw nothing meet it.
constexpr qsizetype kUnitsPerPoint = 16;

// The first `length` UTF-16 units of `text`, one fewer where that would split a surrogate pair.
QString startOf(const QString& text, qsizetype length)
{
    if (length > 0 && length < text.size() && text.at(length - 1).isHighSurrogate()) --length;
    return text.left(length);
}

// Characters that Qt's shortening keeps from the part it cuts off: the marks, embeddings,
// overrides and isolates that steer the direction of the text around them.
bool keptWhenCut(char16_t c)
{
    return (c >= 0x200E && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Appends to `shown` the direction controls of each of `rests` in turn, as Qt's shortening keeps
// those of the part it cuts off; at most textruns::kMaxQuietRun of them, as a run of controls
// keeps no more anywhere else. They follow the "…", where they steer only its direction.
void keepDirectionControls(QString& shown, std::initializer_list<QStringView> rests)
{
    std::size_t kept = 0;
    for (QStringView rest : rests)
        for (QChar c : rest) {
            if (kept == textruns::kMaxQuietRun) return;
            if (!keptWhenCut(c.unicode())) continue;
            shown += c;
            ++kept;
        }
}

struct Line {
    QString shown;
    bool rightToLeft = false;
};

// The name on one line, shortened to fit the plate; `layout` is left holding the shown text
// laid out.
Line shorten(const QString& name, QSizeF plateSize, QTextLayout& layout)
{
    const QFont font = plateFont();
    const QFontMetricsF metrics(font);
    const double room = roomOn(plateSize);
    Line out;
    out.rightToLeft = name.isRightToLeft();
    // Most names fit: they are laid out once. A longer one is shortened and laid out again. Of
    // a long name only a start is laid out, grown until it is the whole name or reaches two
    // characters' width past the plate: shortening keeps whole characters that end before the
    // plate's edge less the "…", and what follows such a start cannot change which those are,
    // so shortening the start keeps what shortening the whole name would.
    const double beyond = 2 * font.pixelSize();
    // The start grows no further than the bounded start of the name: its long runs of marks,
    // joiners and direction controls cut (textruns::boundedStart; the marks a font would stack
    // beyond the plate's top edge are left out) and at most kUnitsPerPoint units per point.
    const std::size_t maxUnits = std::size_t(std::ceil(room + beyond)) * std::size_t(kUnitsPerPoint);
    const textruns::Bounded bounded = textruns::boundedStart(
        std::u16string_view(QStringView(name).utf16(), std::size_t(name.size())), maxUnits);
    const bool all = bounded.consumed == std::size_t(name.size());
    // One line: line breaks and tabs in a typed name are shown as spaces.
    QString text = QString::fromStdU16String(bounded.text);
    for (QChar& c : text)
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    qsizetype length = kFirstPart;
    for (;;) {
        const bool whole = length >= text.size();
        const QString part = whole ? text : startOf(text, length);
        const double width = layOut(layout, part, font, out.rightToLeft, room, plateSize.height());
        if (whole && all && width <= room) {
            out.shown = text;
            return out;
        }
        if (whole || width > room + beyond) {
            if (whole && !all && width <= room) {
                // All that may be laid out fits, yet the name goes on: it is shortened all the same.
                const QString shortened =
                    metrics.elidedText(part, Qt::ElideRight, room - metrics.horizontalAdvance(u'\u2026'));
                out.shown = shortened == part ? part + u'\u2026' : shortened;
            } else {
                out.shown = metrics.elidedText(part, Qt::ElideRight, room);
            }
            if (!(whole && all) && !out.shown.isEmpty())
                keepDirectionControls(
                    out.shown,
                    {QStringView(text).mid(part.size()), QStringView(name).mid(qsizetype(bounded.consumed))});
            layOut(layout, out.shown, font, out.rightToLeft, room, plateSize.height());
            return out;
        }
        length *= 2;
    }
}

// What names shortened to, for the names used last. Bounded in entries and in bytes; the least
// recently used go first.
class ShortenedNames {
public:
    std::optional<Line> find(std::string_view name, QSizeF size)
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_map.find(Key{name, size.width(), size.height()});
        if (it == m_map.end()) return std::nullopt;
        m_lru.splice(m_lru.begin(), m_lru, it->second);
        return it->second->line;
    }

    void insert(std::string_view name, QSizeF size, const Line& line)
    {
        const std::size_t bytes = cost(name, line);
        if (bytes > kBudget / 4) return;
        std::lock_guard lock(m_mutex);
        if (m_map.count(Key{name, size.width(), size.height()})) return;
        m_lru.push_front(Entry{std::string(name), size, line});
        const Entry& entry = m_lru.front();
        m_map.emplace(Key{entry.name, size.width(), size.height()}, m_lru.begin());
        m_bytes += bytes;
        while ((m_bytes > kBudget || m_map.size() > kEntries) && !m_lru.empty()) {
            const Entry& oldest = m_lru.back();
            m_bytes -= cost(oldest.name, oldest.line);
            m_map.erase(Key{oldest.name, oldest.size.width(), oldest.size.height()});
            m_lru.pop_back();
        }
    }

private:
    static constexpr std::size_t kEntries = 4096;
    static constexpr std::size_t kBudget = std::size_t(16) << 20;

    struct Entry {
        std::string name;
        QSizeF size;
        Line line;
    };
    // Keys view the names their entries hold.
    struct Key {
        std::string_view name;
        double width;
        double height;
        bool operator==(const Key&) const = default;
    };
    struct Hash {
        std::size_t operator()(const Key& k) const
        {
            return std::hash<std::string_view>()(k.name) ^ (std::hash<double>()(k.width) << 1) ^
                (std::hash<double>()(k.height) << 2);
        }
    };
    static std::size_t cost(std::string_view name, const Line& line)
    {
        return name.size() + std::size_t(line.shown.size()) * 2 + 128;
    }

    std::mutex m_mutex;
    std::list<Entry> m_lru;
    std::unordered_map<Key, std::list<Entry>::iterator, Hash> m_map;
    std::size_t m_bytes = 0;
};

ShortenedNames& shortenedNames()
{
    static ShortenedNames names;
    return names;
}

}  // namespace

qsizetype detail::unitsLaidOut()
{
    return g_unitsLaidOut;
}

PlateText layoutPlateText(const QString& name, QSizeF plateSize)
{
    QTextLayout layout;
    Line line = shorten(name, plateSize, layout);
    return {std::move(line.shown), line.rightToLeft, layout.glyphRuns()};
}

PlateText cachedPlateText(std::string_view utf8Name, QSizeF plateSize)
{
    QTextLayout layout;
    Line line;
    if (std::optional<Line> known = shortenedNames().find(utf8Name, plateSize)) {
        line = std::move(*known);
        layOut(layout, line.shown, plateFont(), line.rightToLeft, roomOn(plateSize), plateSize.height());
    } else {
        line = shorten(QString::fromUtf8(utf8Name.data(), qsizetype(utf8Name.size())), plateSize, layout);
        shortenedNames().insert(utf8Name, plateSize, line);
    }
    return {std::move(line.shown), line.rightToLeft, layout.glyphRuns()};
}

}  // namespace chart
