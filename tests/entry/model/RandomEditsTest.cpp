// Long random sequences of edits, including tags that no row carries and text for fields whose
// row has gone, must never break the forms' invariants, and names must come through unchanged
// apart from their capitalisation.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Utf8Check.h"
#include "entry/model/Capitalized.h"
#include "entry/model/FamilyForm.h"
#include "entry/model/FatherSiblingForm.h"

namespace entry {
namespace {

// Names the edits type in: mixed scripts, whitespace-only, empty, a tab, a 300-character run, and
// "\xFF" followed by "bad". That last entry is split into two literals so the hex escape ends
// after FF; written as one literal, \xFFbad would take b, a and d as further hex digits.
const std::vector<std::string> kNames = {"ann",
                                         "mary ANN",
                                         "\u00E9lodie o'BRIEN",
                                         "\u05D3\u05B8\u05BC\u05D5\u05B4\u05D3",
                                         "\u0645\u0631\u064A\u0645",
                                         "\U0001F469\u200D\U0001F52C zo\u0065\u0308",
                                         "\u5C71\u7530",
                                         "  ",
                                         "",
                                         "x\ty",
                                         "\xFF"
                                         "bad",
                                         std::string(300, 'q')};

// Returns a value in lo..hi with both ends included, since uniform_int_distribution draws from a
// closed range. Callers keep hi >= lo: rowCount is at least 9 by the layout rule checked below.
std::int64_t pick(std::mt19937& rng, std::int64_t lo, std::int64_t hi)
{
    return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng);
}

// The slot layout rule. With s siblings and c children there are s + 8 slots when c is 0, and s +
// c + 9 otherwise. For example, s=1, c=0 gives 9 slots, and s=2, c=3 gives 14. Index 2, index s+6
// and the last slot must stay empty, and every slot must be valid UTF-8. An ASSERT in this helper
// only leaves the helper, so callers check HasFatalFailure.
void checkFamily(const FamilyForm& form)
{
    const auto& slots = form.kinvorraVal();
    const std::int64_t s = form.sibling();
    const std::int64_t c = form.child();
    ASSERT_GE(s, 1);
    ASSERT_GE(c, 0);
    ASSERT_EQ(static_cast<std::int64_t>(slots.size()), c == 0 ? s + 8 : s + c + 9);
    ASSERT_EQ(slots[2], "");
    ASSERT_EQ(slots[static_cast<std::size_t>(s + 6)], "");
    ASSERT_EQ(slots.back(), "");
    for (const auto& slot : slots) {
        ASSERT_TRUE(test::isWellFormedUtf8(slot));
    }
    ASSERT_EQ(form.rowCount(), static_cast<std::int64_t>(slots.size()));
}

// Gathers the non-empty slots, sorted, so that two forms compare equal when they hold the same
// names in any positions. A name may move when a cell is added, but none may be lost or
// duplicated.
std::vector<std::string> namesIn(const std::vector<std::string>& slots)
{
    std::vector<std::string> names;
    std::copy_if(slots.begin(), slots.end(), std::back_inserter(names),
                 [](const auto& n) { return !n.empty(); });
    std::sort(names.begin(), names.end());
    return names;
}

// Each seed gives a fixed sequence of edits, so a failure reported with "seed N" can be replayed.
// The test runs 20 seeds of 3000 steps each from a fresh form.
TEST(RandomEdits, FamilyFormKeepsItsSlotLayout)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 rng(seed);
        FamilyForm form;
        for (int step = 0; step < 3000; ++step) {
            // Snapshot taken before the edit; every case below compares against it.
            const auto before = form.kinvorraVal();
            const std::int64_t size = form.rowCount();
            // Tags mostly inside the list, sometimes just outside it or far away.
            const std::int64_t tag = pick(rng, 0, 9) == 0 ? pick(rng, -3, 3 * size) : pick(rng, 0, size - 1);
            // kNames.size() is unsigned and is converted to int64 for pick. The list is never
            // empty, so hi is never negative.
            const std::string& name = kNames[static_cast<std::size_t>(pick(rng, 0, kNames.size() - 1))];
            // Cases 3-4 and 5-6 share bodies, so removals and typed text each come up twice as
            // often as an add, a married cell or an ended edit.
            switch (pick(rng, 0, 7)) {
            case 0:
                // Adds are capped at 12 siblings (and, below, 12 children) to keep the form small
                // over 3000 steps. The names held must be the same before and after.
                if (form.sibling() < 12) form.addSiblingCell();
                ASSERT_EQ(namesIn(form.kinvorraVal()), namesIn(before)) << "seed " << seed;
                break;
            case 1:
                if (form.child() < 12) form.addChildCell();
                ASSERT_EQ(namesIn(form.kinvorraVal()), namesIn(before)) << "seed " << seed;
                break;
            case 2:
                // The result is not checked; only the layout rule afterwards judges a married cell
                // added at any tag.
                form.AddMarriedCellWithSender(tag);
                break;
            case 3:
            case 4: {
                form.removeCellWithSender(tag);
                // The difference is unsigned, so a removal that made the list longer would wrap to
                // a huge number and fail the same ASSERT_LE as a removal of two or more.
                const std::size_t removed = before.size() - form.kinvorraVal().size();
                ASSERT_LE(removed, 1u);
                break;
            }
            case 5:
            case 6: {
                // Whether the tag is a text slot is read before the edit, because the edit could
                // change the layout that decides it.
                const bool text = form.isTextSlot(tag);
                // The call must report true for every tag, even out of range or negative. Only a
                // text slot takes the name, and it holds validUtf8(name) rather than the raw
                // bytes. Any other tag leaves the whole list untouched.
                ASSERT_TRUE(form.shouldChangeCharactersInRange(tag, name));
                if (text) {
                    ASSERT_EQ(form.kinvorraVal()[static_cast<std::size_t>(tag)], validUtf8(name));
                } else {
                    ASSERT_EQ(form.kinvorraVal(), before);
                }
                break;
            }
            case 7: {
                // An ended edit yields the text it wrote, or nothing. The written text is the
                // capitalized name and sits in slot tag; when nothing is written, the list is
                // unchanged.
                const auto written = form.textFieldDidEndEditing(tag, name);
                if (written) {
                    ASSERT_EQ(*written, capitalized(name));
                    ASSERT_EQ(form.kinvorraVal()[static_cast<std::size_t>(tag)], *written);
                } else {
                    ASSERT_EQ(form.kinvorraVal(), before);
                }
                break;
            }
            }
            checkFamily(form);
            // Stops this seed at the first broken invariant so that 3000 further steps do not pile
            // up failures.
            if (HasFatalFailure()) {
                return;
            }
            // On steps 0, 97, 194 and so on, the test runs validation, discarding its result, and
            // then asks for every row. The point is that both keep working on whatever layout the
            // random edits produced.
            if (step % 97 == 0) {
                (void)form.validation();
                for (std::int64_t r = 0; r < form.rowCount(); ++r) {
                    ASSERT_TRUE(form.rowAt(r));
                }
            }
        }
    }
}

// The number of open records is between 1 and 4 and equals the section count. An open record has 2
// entries or 4 to 7, and its entry 1 is empty. A record past the open ones has no entries. All
// entries must be valid UTF-8.
void checkFatherSiblings(const FatherSiblingForm& form)
{
    const std::int64_t open = form.Nofathersib();
    ASSERT_GE(open, 1);
    ASSERT_LE(open, 4);
    ASSERT_EQ(form.numberOfSections(), open);
    for (std::int64_t s = 0; s < 4; ++s) {
        const auto n = form.record(s).size();
        if (s < open) {
            ASSERT_TRUE(n == 2 || (n >= 4 && n <= 7)) << "record " << s << " has " << n;
            ASSERT_EQ(form.record(s)[1], "");
        } else {
            ASSERT_EQ(n, 0u) << "record " << s;
        }
        for (const auto& entry : form.record(s)) {
            ASSERT_TRUE(test::isWellFormedUtf8(entry));
        }
    }
}

TEST(RandomEdits, FatherSiblingFormKeepsItsRecordsInShape)
{
    // Each tag family once as the screen assigns it, plus a few tags of no family.
    std::vector<std::int64_t> tags = {151, 152, 499, 500,  501,  502, 503, 504,
                                      799, 804, 999, 1004, 1199, -1,  0};
    // Per record s, adds 800+s, 1000+s and twelve tags from (s+1)*1200. For example, s=2 adds 802,
    // 1002 and 3600..3611, so 15 fixed tags grow to 71.
    for (std::int64_t s = 0; s < 4; ++s) {
        tags.push_back(800 + s);
        tags.push_back(1000 + s);
        for (std::int64_t r = 0; r < 12; ++r) {
            tags.push_back((s + 1) * 1200 + r);
        }
    }
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 rng(seed);
        FatherSiblingForm form;
        // Even seeds start from loaded data with a 2-entry and a 4-entry record; odd seeds start
        // from an empty form.
        if (seed % 2 == 0) {
            form.setFinalFatherSib({{"Tom", ""}, {"Ann", "", "Bob", "Cy"}});
            form.load();
        }
        for (int step = 0; step < 3000; ++step) {
            const std::int64_t tag = tags[static_cast<std::size_t>(pick(rng, 0, tags.size() - 1))];
            switch (pick(rng, 0, 7)) {
            case 0:
                form.AddSiblingCellWithSender(tag);
                break;
            case 1:
                form.removeCellWithSender(tag);
                break;
            case 2:
                form.AddMarriedCellWithSender(tag);
                break;
            case 3:
                form.addChildCellWithSender(tag);
                break;
            case 4:
                form.ChildremoveCellWithSender(tag);
                break;
            case 5: {
                // The section runs from -1 to 4, one past each end of the four records, so
                // out-of-range sections are exercised.
                const std::int64_t section = pick(rng, -1, 4);
                // The field tag is entry + (record number + 1) * 10, with an entry from 0 to 7 and
                // a record from 1 to 5 (10..57). It is drawn apart from section, so it often names
                // another record than the one passed.
                const std::int64_t fieldTag = pick(rng, 0, 7) + (pick(rng, 0, 4) + 1) * 10;
                const std::string& name = kNames[static_cast<std::size_t>(pick(rng, 0, kNames.size() - 1))];
                if (form.textFieldDidEndEditing(fieldTag, section, name)) {
                    // Read back only when the call reports a write. The index is the field tag
                    // minus the section's base: fieldTag 23 in section 1 gives entry 3.
                    const auto entry = static_cast<std::size_t>(fieldTag - (section + 1) * 10);
                    ASSERT_EQ(form.record(section)[entry], capitalized(name));
                }
                break;
            }
            case 6: {
                // When Done yields a list, it has one record per open section, and each record's
                // first entry is filled. Any other alternative of the variant passes unchecked.
                const auto done = form.didTapDoneBtn();
                if (const auto* list = std::get_if<FatherSiblingList>(&done)) {
                    ASSERT_EQ(static_cast<std::int64_t>(list->size()), form.Nofathersib());
                    for (const auto& record : *list) {
                        ASSERT_FALSE(record[0].empty());
                    }
                }
                break;
            }
            case 7:
                // Reloads in about 1 of 21 case-7 steps (pick 0..20 == 0), so loads interleave
                // with edits without resetting the form every few steps.
                if (pick(rng, 0, 20) == 0) {
                    form.load();
                }
                break;
            }
            // Same early stop as in the family test, because the ASSERTs in the helper only end
            // the helper.
            checkFatherSiblings(form);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

}  // namespace
}  // namespace entry
