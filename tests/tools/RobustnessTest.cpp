// Families made the way a person makes them — random edits on the two forms, with the forms'
// own rules deciding what reaches the chart — built into charts by the hundred thousand. Every
// build finishes, and everyone on the chart lies inside the chart picture: the content
// rectangle that "Preview" renders. A sample is rendered, in this process and by the chartpng
// program, and every box shows in the picture.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <variant>

#include "chart/model/ChartBuilder.h"
#include "chart/render/ChartPainter.h"
#include "resources/Resources.h"

#include "entry/model/FamilyForm.h"
#include "entry/model/FatherSiblingForm.h"
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

namespace {

class FormPerson {
public:
    explicit FormPerson(std::uint32_t seed) : m_rng(seed) {}

    // A hand-over the family form lets through, or nothing when the person gave up.
    std::optional<entry::ChartHandOver> makeFamily()
    {
        entry::FamilyForm form;
        const int edits = static_cast<int>(between(0, chance(0.05) ? 200 : 40));
        for (int i = 0; i < edits; ++i) editFamily(form);
        // Then fills in most of what the rows ask for.
        const double fill = std::uniform_real_distribution<double>(0, 1)(m_rng);
        for (std::int64_t row = 0; row < form.rowCount(); ++row)
            if (chance(fill)) type(form, row, name());
        if (chance(0.5) && !form.kinvorraVal()[1].empty()) form.finishpassingWithArray(fatherSiblings(form));
        // The person corrects what the rules complain about, as they would after the alert.
        for (int attempt = 0; attempt < 4; ++attempt) {
            auto result = form.FormValidation();
            if (auto* handOver = std::get_if<entry::ChartHandOver>(&result)) return *handOver;
            const std::string message = std::get<entry::Alert>(result).message;
            if (message == "Name is Required")
                type(form, 0, name());
            else if (message.rfind("Father is required", 0) == 0)
                type(form, 1, name());
            else
                type(form, form.sibling() + 7, name());
        }
        return std::nullopt;
    }

private:
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_rng) < p; }
    std::int64_t between(std::int64_t lo, std::int64_t hi)
    {
        return std::uniform_int_distribution<std::int64_t>(lo, hi)(m_rng);
    }
    std::string name()
    {
        static const char* const pool[] = {"ann",
                                           "Bob",
                                           "mary ANN",
                                           "\xC3\xA9lodie",
                                           "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
                                           "\xE6\x9D\x8E",
                                           "\xF0\x9F\x91\xAA",
                                           "o'brien",
                                           "  ",
                                           "A"};
        return pool[between(0, std::size(pool) - 1)];
    }
    void type(entry::FamilyForm& form, std::int64_t tag, const std::string& text)
    {
        form.shouldChangeCharactersInRange(tag, text);
        (void)form.textFieldDidEndEditing(tag, text);
    }

    void editFamily(entry::FamilyForm& form)
    {
        const std::int64_t rows = form.rowCount();
        switch (between(0, 11)) {
        case 0:
        case 1:
            form.addSiblingCell();
            break;
        case 2:
            if (form.child() == 0 || chance(0.2)) form.AddMarriedCellWithSender();
            break;
        case 3:
        case 4:
            form.addChildCell();
            break;
        case 5:
            form.removeCellWithSender(between(0, rows - 1));
            break;
        case 6:
            type(form, between(0, rows - 1), "");
            break;
        default:
            type(form, between(0, rows - 1), name());
            break;
        }
    }

    entry::FatherSiblingList fatherSiblings(const entry::FamilyForm& family)
    {
        entry::FatherSiblingForm form;
        form.setFinalFatherSib(family.finalArraySibling());
        form.load();
        const int edits = static_cast<int>(between(0, 30));
        for (int i = 0; i < edits; ++i) {
            const std::int64_t s = between(0, 3);
            const std::int64_t r = between(0, 6);
            switch (between(0, 6)) {
            case 0:
                (void)form.AddSiblingCellWithSender(151);
                break;
            case 1:
                form.removeCellWithSender(500 + between(1, 3));
                break;
            case 2:
                form.AddMarriedCellWithSender(800 + s);
                break;
            case 3:
                (void)form.addChildCellWithSender(1000 + s);
                break;
            case 4:
                form.ChildremoveCellWithSender((s + 1) * 1200 + between(4, 6));
                break;
            default:
                (void)form.textFieldDidEndEditing(r + (s + 1) * 10, s, chance(0.85) ? name() : "");
                break;
            }
        }
        auto done = form.didTapDoneBtn();
        if (auto* list = std::get_if<entry::FatherSiblingList>(&done)) return *list;
        return form.didTapCancel();
    }

    std::mt19937 m_rng;
};

bool inside(const chart::Rect& outer, const chart::Rect& r)
{
    constexpr double eps = 1e-6;
    return r.x >= outer.x - eps && r.y >= outer.y - eps && r.x + r.width <= outer.x + outer.width + eps &&
        r.y + r.height <= outer.y + outer.height + eps;
}

// Every box of the chart lies inside the picture, and its centre is painted (black, or the
// placeholder over black): nobody is cut off or left out.
void expectEveryBoxInPicture(const chart::ChartModel& m, const QImage& picture, int family)
{
    const chart::Canvas& canvas = m.scene.scrollSubview;
    const QSizeF content(m.scene.scrollviewwidth, m.scene.scrollviewHeight);
    ASSERT_EQ(picture.size(), chart::chartPictureSize(content)) << "family " << family;
    const double k = picture.width() / content.width();
    for (const chart::ElementId id : canvas.drawingOrder()) {
        const chart::Element& e = canvas.element(id);
        if (e.kind != chart::ElementKind::Box) continue;
        const QRectF r((e.frame.x - canvas.bounds.x) * k, (e.frame.y - canvas.bounds.y) * k,
                       e.frame.width * k, e.frame.height * k);
        ASSERT_TRUE(
            QRectF(0, 0, picture.width(), picture.height()).adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(r))
            << "family " << family << ": box " << e.tag << " outside the picture";
        const QPoint centre = r.center().toPoint();
        ASSERT_EQ(qAlpha(picture.pixel(std::min(centre.x(), picture.width() - 1),
                                       std::min(centre.y(), picture.height() - 1))),
                  255)
            << "family " << family << ": box " << e.tag << " not drawn";
    }
}

// The family in chartpng's input format.
std::string familyJson(const chart::ChartInput& in)
{
    return nlohmann::json{{"kinvorraArr", in.kinvorraArr},
                          {"fatherSibling", in.fatherSibling},
                          {"sibling", in.sibling},
                          {"child", in.child}}
        .dump();
}

int familyCount()
{
    if (const char* n = std::getenv("DZ_ROBUSTNESS_FAMILIES")) return std::atoi(n);
    return 100000;
}

TEST(Robustness, FamiliesFromRandomFormEditsBuildWithEveryoneInsideThePicture)
{
    initApplicationResources();
    QTemporaryDir pictures;
    ASSERT_TRUE(pictures.isValid());
    FormPerson person(20261214);
    const int families = familyCount();
    int built = 0;
    for (int i = 0; i < families; ++i) {
        const std::optional<entry::ChartHandOver> handOver = person.makeFamily();
        if (!handOver) continue;
        chart::ChartInput in{handOver->kinvorraArr, handOver->fatherSibling, handOver->sibling,
                             handOver->child};
        chart::ChartModel m;
        ASSERT_NO_THROW(m = chart::buildChart(in)) << "family " << i;
        ++built;
        const chart::Canvas& canvas = m.scene.scrollSubview;
        const chart::Rect picture{canvas.bounds.x, canvas.bounds.y, m.scene.scrollviewwidth,
                                  m.scene.scrollviewHeight};
        std::size_t boxes = 0, buttons = 0, plates = 0;
        for (const chart::ElementId id : canvas.drawingOrder()) {
            const chart::Element& e = canvas.element(id);
            if (e.kind == chart::ElementKind::Line) continue;
            boxes += e.kind == chart::ElementKind::Box;
            buttons += e.kind == chart::ElementKind::PhotoButton;
            plates += e.kind == chart::ElementKind::NamePlate;
            ASSERT_TRUE(inside(picture, e.frame))
                << "family " << i << ": element tag " << e.tag << " at (" << e.frame.x << ", " << e.frame.y
                << ") outside the picture (" << picture.x << ", " << picture.y << ", " << picture.width
                << ", " << picture.height << ")";
        }
        ASSERT_EQ(boxes, buttons) << "family " << i;
        ASSERT_EQ(boxes, plates) << "family " << i;

        // One family in 500 is painted here, one in 5,000 also by the chartpng program.
        if (built % 500 == 1) {
            expectEveryBoxInPicture(
                m,
                chart::renderChartPicture(canvas, QSizeF(m.scene.scrollviewwidth, m.scene.scrollviewHeight)),
                i);
            if (HasFatalFailure()) return;
        }
        if (built % 5000 == 1) {
            QProcess chartpng;
            const QString out = pictures.filePath(QString("family%1.png").arg(i));
            chartpng.start(DZ_CHARTPNG, {"-o", out});
            ASSERT_TRUE(chartpng.waitForStarted());
            chartpng.write(QByteArray::fromStdString(familyJson(in)));
            chartpng.closeWriteChannel();
            ASSERT_TRUE(chartpng.waitForFinished(60000));
            ASSERT_EQ(chartpng.exitCode(), 0) << chartpng.readAllStandardError().toStdString();
            expectEveryBoxInPicture(m, QImage(out).convertToFormat(QImage::Format_ARGB32), i);
            if (HasFatalFailure()) return;
        }
    }
    // Nearly every person gets through the rules after correcting what the alert says.
    EXPECT_GT(built, families * 9 / 10);
}

}  // namespace
