// Pictures of both forms for a person to look at (written only when DZ_RENDER_DIR is set),
// checked here only for what a picture can show wrongly: every script is drawn with glyphs.
#include "EntryFixture.h"

#include <QGlyphRun>
#include <QTextLayout>

namespace {

TEST_F(EntryScreens, RendersFormsEmptyLargeLongAndInOtherScripts)
{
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
