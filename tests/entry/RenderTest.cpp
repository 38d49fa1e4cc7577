// Pictures of both forms for a person to look at (written only when DZ_RENDER_DIR is set), on
// the way checking what the steps did to the family and that every script is drawn with glyphs.
#include "EntryFixture.h"
#include "tests/support/InstalledFonts.h"

#include <QGlyphRun>
#include <QTextLayout>

#include <algorithm>

namespace {

TEST_F(EntryScreens, RendersFormsEmptyLargeLongAndInOtherScripts)
{
    ASSERT_TRUE(testsupport::fontsInstalled());
    render("family-empty");

    type(field(0), "mary ann");
    type(field(1), "john");
    tap(button(2));
    render("siblings-empty");
    FatherSiblingViewController* fs = siblingsForm();
    ASSERT_NE(fs, nullptr);
    ui::TableView* st = fs->SiblingTable();
    enter(fieldAt(st, 0, 0), "peter");
    tap(buttonAt(st, 0, 1));
    enter(fieldAt(st, 0, 2), "anna");
    enter(fieldAt(st, 0, 3), "tom");
    tap(buttonAt(st, 0, 3));
    tap(buttonAt(st, 0, 0));
    enter(fieldAt(st, 1, 0), "Γιώργος παπαδόπουλος");
    tap(buttonAt(st, 0, 0));
    enter(fieldAt(st, 2, 0), "لينا");
    st->verticalScrollBar()->setValue(0);
    render("siblings-filled");
    tap(fs->doneButton());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    for (int i = 0; i < 30; ++i) tap(button(6));
    tap(button(form()->sibling() + 6));
    enter(field(7), "Анна каренина");
    enter(field(8), "李小龙");
    enter(field(9), "عبد الرحمن");
    enter(field(10), "Maximilian Alexander Konstantin Friedrich von Hohenzollern-Sigmaringen");
    table()->verticalScrollBar()->setValue(0);
    render("family-large-top");
    table()->scrollToRowAtIndexPath({0, table()->numberOfRowsInSection(0) - 1});
    render("family-large-bottom");

    // What the steps did to the family: the siblings form handed back its three records, 30
    // brothers or sisters were added to the first, the married toggle added the spouse and the
    // first child, and every name was stored capitalised.
    const std::vector<std::string> expectedRecords[] = {
        {"Peter", "", "Anna", "Tom", ""}, {"Γιώργος Παπαδόπουλος", ""}, {"لينا", ""}};
    EXPECT_EQ(form()->finalArraySibling(),
              entry::FatherSiblingList(std::begin(expectedRecords), std::end(expectedRecords)));
    EXPECT_EQ(form()->sibling(), 31);
    EXPECT_EQ(form()->child(), 1);
    EXPECT_EQ(table()->numberOfRowsInSection(0), 31 + 1 + 9);
    const std::vector<std::string>& family = form()->kinvorraVal();
    ASSERT_EQ(family.size(), 41u);
    EXPECT_EQ(family[0], "Mary Ann");
    EXPECT_EQ(family[1], "John");
    EXPECT_EQ(family[7], "Анна Каренина");
    EXPECT_EQ(family[8], "李小龙");
    EXPECT_EQ(family[9], "عبد الرحمن");
    EXPECT_EQ(family[10], "Maximilian Alexander Konstantin Friedrich Von Hohenzollern-sigmaringen");
    EXPECT_EQ(text(7), QString::fromStdString(family[7]));
    EXPECT_EQ(std::count(family.begin(), family.end(), std::string()), 41 - 6);

    // Every script is drawn with real glyphs in the fields' font, not with empty boxes.
    for (std::int64_t row : {7, 8, 9}) {
        ui::TextField* f = field(row);
        QTextLayout layout(f->text(), f->font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        ASSERT_FALSE(runs.isEmpty()) << row;
        for (const QGlyphRun& run : runs) {
            for (quint32 glyph : run.glyphIndexes()) EXPECT_NE(glyph, 0u) << f->text().toStdString();
        }
    }
}

}  // namespace
