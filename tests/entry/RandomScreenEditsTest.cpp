// Long random sequences of what a person does on the two forms — typing into any row, leaving a
// field mid-edit, tapping add, remove and married buttons, scrolling, Tab — checked after every
// step against the forms' models driven with the same edits. Nothing typed is lost, and the
// rows on screen always show what the model holds.
#include "tests/entry/EntryFixture.h"

#include "entry/model/Capitalized.h"
#include "entry/model/FamilyForm.h"
#include "entry/model/FatherSiblingForm.h"

#include <random>

namespace {

int steps()
{
    return 1500;
}

class RandomScreenEdits : public EntryScreens {
protected:
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    QString someName()
    {
        static const char* const words[] = {"ann", "BOB", "mary", "o'neil", "x", "de la cruz", "Zoe", "li"};
        QString s = words[between(0, 7)];
        if (chance(0.3)) s += QString(" ") + words[between(0, 7)];
        return s;
    }

    // The field being edited, if any.
    static ui::TextField* editingField()
    {
        auto* f = qobject_cast<ui::TextField*>(QApplication::focusWidget());
        return f && f->isEditing() ? f : nullptr;
    }

    std::mt19937 rng{20261214};
};

TEST_F(RandomScreenEdits, FamilyFormRowsMirrorTheModelAndKeepEveryTypedName)
{
    entry::FamilyForm oracle;
    std::optional<std::int64_t> editingRow;  // the row the oracle has an open edit in
    auto endEditing = [&] {
        if (editingRow) (void)oracle.textFieldDidEndEditing(*editingRow, oracle.kinvorraVal()[*editingRow]);
        editingRow.reset();
    };

    for (int step = 0; step < steps(); ++step) {
        const std::int64_t S = oracle.sibling(), C = oracle.child(), rows = oracle.rowCount();
        std::string did;
        switch (between(0, 9)) {
        case 0:
        case 1:
        case 2: {  // type into a row, sometimes leaving the field without ending the editing
            std::int64_t r = between(0, static_cast<int>(rows) - 1);
            if (!oracle.isTextSlot(r)) break;
            const QString name = chance(0.15) ? QString() : someName();
            ui::TextField* f = field(r);
            ASSERT_NE(f, nullptr);
            // Touching another field ends the editing of the one before.
            if (editingRow && *editingRow != r) endEditing();
            QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(5, f->height() / 2));
            f->selectAll();
            if (name.isEmpty())
                QTest::keyClick(f, Qt::Key_Backspace);
            else
                QTest::keyClicks(f, name);
            oracle.shouldChangeCharactersInRange(r, name.toStdString());
            editingRow = r;
            if (chance(0.5)) {
                QTest::keyClick(f, Qt::Key_Return);
                endEditing();
            }
            did = "type '" + name.toStdString() + "' into row " + std::to_string(r);
            break;
        }
        case 3:  // another brother or sister
            endEditing();
            tap(button(6));
            oracle.addSiblingCell();
            did = "add sibling";
            break;
        case 4:  // married or not (rarely: it throws away the spouse and the children)
            if (C > 0 && !chance(0.2)) break;
            endEditing();
            tap(button(S + 6));
            oracle.AddMarriedCellWithSender();
            did = "married toggle";
            break;
        case 5:  // another child
            if (C == 0) break;
            endEditing();
            tap(button(S + 8));
            oracle.addChildCell();
            did = "add child";
            break;
        case 6: {  // remove an extra brother, sister or child
            std::vector<std::int64_t> removable;
            for (std::int64_t r = 7; r <= S + 5; ++r) removable.push_back(r);
            for (std::int64_t r = S + 9; r <= S + 7 + C; ++r) removable.push_back(r);
            if (removable.empty()) break;
            const std::int64_t r = removable[static_cast<std::size_t>(between(0, int(removable.size()) - 1))];
            endEditing();
            tap(button(r));
            oracle.removeCellWithSender(r);
            did = "remove row " + std::to_string(r);
            break;
        }
        case 7:  // scroll anywhere: a field being edited may leave the view
            table()->scrollToRowAtIndexPath({0, between(0, static_cast<int>(rows) - 1)});
            QApplication::processEvents();
            did = "scroll";
            break;
        default:  // Tab to the next field or button
            if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, Qt::Key_Tab);
            did = "tab";
            break;
        }
        // Scrolling and Tab end the editing on screen by themselves; the oracle follows.
        // The field that now takes the keys is a different one, or none.
        if (editingRow && !(editingField() && ui::tag(editingField()) == *editingRow)) endEditing();
        SCOPED_TRACE("step " + std::to_string(step) + ": " + did);

        ASSERT_EQ(form()->kinvorraVal(), oracle.kinvorraVal());
        ASSERT_EQ(form()->sibling(), oracle.sibling());
        ASSERT_EQ(form()->child(), oracle.child());
        // The rows in view show the model: their text, or their placeholder when empty.
        for (ui::TableViewCell* c : table()->visibleCells()) {
            const std::optional<ui::IndexPath> ip = table()->indexPathForCell(c);
            if (!ip) continue;
            const std::optional<entry::FormRow> row = oracle.rowAt(ip->row);
            ASSERT_TRUE(row);
            auto* f = c->findChild<ui::TextField*>();
            if (!row->hasField) continue;
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->text().toStdString(), row->text) << "row " << ip->row;
            if (row->text.empty()) {
                EXPECT_EQ(f->placeholderText().toStdString(), row->placeholder) << "row " << ip->row;
            }
        }
        if (HasFailure()) return;
    }
}

TEST_F(RandomScreenEdits, FatherSiblingsFormRowsMirrorTheModelAndDoneHandsBackWhatWasTyped)
{
    FatherSiblingViewController* screen = openSiblings();
    ASSERT_NE(screen, nullptr);
    ui::TableView* t = screen->SiblingTable();
    entry::FatherSiblingForm oracle;
    struct Open {
        std::int64_t tag, section;
        std::string text;
    };
    std::optional<Open> editing;
    auto endEditing = [&] {
        if (editing) (void)oracle.textFieldDidEndEditing(editing->tag, editing->section, editing->text);
        editing.reset();
    };
    auto records = [&](const auto& s) {
        return std::vector<entry::FatherSiblingRecord>{s.siblingVal(), s.siblingVal1(), s.siblingVal2(),
                                                       s.siblingVal3()};
    };

    for (int step = 0; step < steps(); ++step) {
        const int sections = static_cast<int>(oracle.Nofathersib());
        const int s = between(0, sections - 1);
        const int rowsHere = static_cast<int>(oracle.numberOfRowsInSection(s));
        const int r = between(0, rowsHere - 1);
        std::string did;
        switch (between(0, 8)) {
        case 0:
        case 1:
        case 2: {  // type into a row with a field
            if (r == 1) break;
            const QString name = chance(0.1) ? QString() : someName();
            ui::TextField* f = fieldAt(t, s, r);
            ASSERT_NE(f, nullptr);
            if (editing && !(editing->section == s && editing->tag == r + (s + 1) * 10)) endEditing();
            QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(5, f->height() / 2));
            f->selectAll();
            if (name.isEmpty())
                QTest::keyClick(f, Qt::Key_Backspace);
            else
                QTest::keyClicks(f, name);
            editing = Open{r + (s + 1) * 10, s, name.toStdString()};
            if (chance(0.5)) {
                QTest::keyClick(f, Qt::Key_Return);
                endEditing();
            }
            did = "type into section " + std::to_string(s) + " row " + std::to_string(r);
            break;
        }
        case 3:
        case 4: {  // the row's button: add or remove an uncle or aunt, married, add or remove a child
            if (r == 2) break;  // the spouse's row has no button
            ui::Button* b = buttonAt(t, s, r);
            ASSERT_NE(b, nullptr);
            if (b->isHidden()) break;
            endEditing();
            tap(b);
            std::optional<entry::Alert> alert;
            if (r == 0 && s == 0)
                alert = oracle.AddSiblingCellWithSender(151);
            else if (r == 0)
                oracle.removeCellWithSender(500 + s);
            else if (r == 1)
                oracle.AddMarriedCellWithSender(800 + s);
            else if (r == 3)
                alert = oracle.addChildCellWithSender(1000 + s);
            else
                oracle.ChildremoveCellWithSender((s + 1) * 1200 + r);
            if (alert) {
                const std::optional<QString> shown = takeAlert(QString::fromStdString(alert->buttonTitle));
                ASSERT_TRUE(shown);
                EXPECT_EQ(shown->toStdString(), alert->message);
            }
            did = "button in section " + std::to_string(s) + " row " + std::to_string(r);
            break;
        }
        case 5:
            t->scrollToRowAtIndexPath({s, r});
            QApplication::processEvents();
            did = "scroll";
            break;
        default:
            if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, Qt::Key_Tab);
            did = "tab";
            break;
        }
        if (editing) {
            ui::TextField* f = editingField();
            QWidget* p = f ? f->parentWidget() : nullptr;
            while (p && !qobject_cast<ui::TableViewCell*>(p)) p = p->parentWidget();
            auto* c = qobject_cast<ui::TableViewCell*>(p);
            const std::optional<ui::IndexPath> ip = c ? t->indexPathForCell(c) : std::nullopt;
            if (!f || ui::tag(f) != editing->tag || !ip || ip->section != editing->section) endEditing();
        }
        SCOPED_TRACE("step " + std::to_string(step) + ": " + did);

        ASSERT_EQ(screen->Nofathersib(), oracle.Nofathersib());
        ASSERT_EQ(records(*screen), records(oracle));
        for (ui::TableViewCell* c : t->visibleCells()) {
            const std::optional<ui::IndexPath> ip = t->indexPathForCell(c);
            if (!ip) continue;
            const std::optional<entry::FormRow> row = oracle.rowAt(ip->section, ip->row);
            ASSERT_TRUE(row);
            auto* f = c->findChild<ui::TextField*>();
            if (!row->hasField || (editing && f == editingField())) continue;
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->text().toStdString(), row->text) << "section " << ip->section << " row " << ip->row;
        }
        if (HasFailure()) return;
    }

    // Done hands back what the model holds, after giving every open record a name.
    endEditing();
    for (int s = 0; s < oracle.Nofathersib(); ++s) {
        if (!records(oracle)[static_cast<std::size_t>(s)][0].empty()) continue;
        enter(fieldAt(t, s, 0), "Named");
        (void)oracle.textFieldDidEndEditing((s + 1) * 10, s, "Named");
    }
    for (int s = 0; s < oracle.Nofathersib(); ++s) {
        const entry::FatherSiblingRecord rec = records(oracle)[static_cast<std::size_t>(s)];
        if (rec.size() >= 4 && !rec[3].empty() && rec[2].empty()) {
            enter(fieldAt(t, s, 2), "Spouse");
            (void)oracle.textFieldDidEndEditing(2 + (s + 1) * 10, s, "Spouse");
        }
    }
    const auto expected = std::get<entry::FatherSiblingList>(oracle.didTapDoneBtn());
    tap(screen->doneButton());
    EXPECT_EQ(nav()->presentedViewController(), nullptr);
    EXPECT_EQ(form()->finalArraySibling(), expected);
}

}  // namespace
