/*
 * Checks the album store that CustomPhotoAlbum::create builds over a FakeLibrary: it records or
 * creates its album, holds saves while access is being asked for, and reports each save through a
 * completion. Outcomes and Console collect reports and console lines under their own mutexes,
 * because completions may arrive on the library's queue thread. The FirstUse table runs each
 * starting state through three saves: one made right away, one with nothing changed, and one after
 * change() has cleared every cause of failure. Tests order main-thread steps against the queue
 * with hold(), release() and drain() before they count prompts, changes or assets.
 */
#include "export/model/CustomPhotoAlbum.h"
#include "FakeLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <thread>

using capture::CustomPhotoAlbum;
using capture::SaveOutcome;
using capture::SaveResult;
using photos::AuthorizationStatus;

namespace {

// Collects what saves report, from whatever thread they report on.
class Outcomes {
public:
    // Each completion captures this, so the Outcomes object must outlive every save handed one. A
    // report appends under the mutex and wakes every waiter, whatever thread it comes from.
    CustomPhotoAlbum::SaveCompletion add()
    {
        return [this](const SaveResult& r) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_results.push_back(r);
            m_changed.notify_all();
        };
    }
    // Waits (briefly) for `n` reports and returns their outcomes.
    std::vector<SaveOutcome> wait(std::size_t n)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // After five seconds the wait gives up and returns whatever has arrived, so a lost report
        // fails the comparison that follows instead of hanging the test.
        m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return m_results.size() >= n; });
        // outcomes() takes no lock of its own, so it is only called while m_mutex is held, here
        // and in now().
        return outcomes();
    }
    // Returns without waiting, which lets a test check that nothing has been reported yet, or that
    // a report came before saveWithImage returned.
    std::vector<SaveOutcome> now()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return outcomes();
    }
    // The reports whole, reasons included.
    std::vector<SaveResult> results()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_results;
    }

private:
    std::vector<SaveOutcome> outcomes() const
    {
        std::vector<SaveOutcome> all;
        for (const SaveResult& r : m_results) all.push_back(r.outcome);
        return all;
    }

    // Guards m_results, which holds the reports in arrival order; m_changed is notified after each
    // one is added.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<SaveResult> m_results;
};

class Console {
public:
    // Captures this as add() does; lines are kept in the order the store writes them.
    CustomPhotoAlbum::Console sink()
    {
        return [this](const std::string& line) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.push_back(line);
        };
    }
    std::vector<std::string> lines()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

photos::Image png(const std::string& content)
{
    // The string's bytes become the image content, and the tests expect assetsOf to return the
    // same text for a saved picture.
    return std::make_shared<photos::PngImage>(std::vector<std::uint8_t>(content.begin(), content.end()));
}

std::vector<std::string> assetsOf(FakeLibrary& library, const std::string& title)
{
    std::vector<std::string> all;
    for (const auto& [id, album] : library.albums()) {
        if (album.title == title) all.insert(all.end(), album.assets.begin(), album.assets.end());
    }
    return all;
}

// The console line expected for the refused, denied and restricted cases.
const char* const kRefused = "should really prompt the user to let them know it's failed";

// One first use of the store, from its creation to the end of a save made right away, then a
// save with nothing changed, then one after the cause of a failure has gone: access granted, a
// disk with room again. A failure that came from the library is looked into again by the next
// save, whose outcome is true at that moment; a refusal holds.
struct FirstUse {
    const char* name;
    AuthorizationStatus status;
    // Adds an album with the store's title before the store is created, so creation finds it
    // instead of asking.
    bool albumExists = false;
    int answer = -1;  // -1: no question is answered; 0: refused; 1: allowed
    // These three map onto FakeLibrary's failAlbumCreation, fetchFindsNothing and failAssetWrites.
    bool creationFails = false;
    bool refetchFindsNothing = false;
    bool writeFails = false;
    // Expected:
    int prompts = 0;
    SaveOutcome outcome = SaveOutcome::Saved;
    // The reason carried by the first report; it stays empty where the library gives none.
    std::string reason = {};
    std::vector<std::string> console = {};
    // Outcome of the third save, after status is Authorized and every failure flag is off.
    SaveOutcome afterTheCauseHasGone = SaveOutcome::Saved;
};

// gtest prints a failing parameter with this, so a failure names its case.
void PrintTo(const FirstUse& c, std::ostream* os)
{
    *os << c.name;
}

class StoreFirstUse : public ::testing::TestWithParam<FirstUse> {};

TEST_P(StoreFirstUse, RecordsTheAlbumOrReportsWhyTheWaitingSaveFailed)
{
    const FirstUse c = GetParam();
    auto library = std::make_shared<FakeLibrary>();
    library->status = c.status;
    library->failAlbumCreation = c.creationFails;
    library->fetchFindsNothing = c.refetchFindsNothing;
    library->failAssetWrites = c.writeFails;
    if (c.albumExists) library->addAlbum("Davevuve Zezo");
    Console console;
    Outcomes outcomes;

    // The save comes before anything the creation started on the library's queue.
    library->hold();
    // The library is held, so whatever create() queues waits and the save below is made before any
    // of it runs.
    auto store = CustomPhotoAlbum::create(library, console.sink());
    store->saveWithImage(png("first"), outcomes.add());
    library->release();
    // With no status decided, drain first runs everything queued so far; the handlers stay open
    // until answer() queues the status to each of them.
    if (c.answer >= 0) {
        library->drain();
        EXPECT_TRUE(outcomes.now().empty()) << "a save must wait while access is being asked for";
        library->answer(c.answer == 1);
    }

    EXPECT_EQ(outcomes.wait(1), std::vector<SaveOutcome>{c.outcome});
    EXPECT_EQ(outcomes.results().front().reason, c.reason);
    // Lets any work queued by the completion finish before prompts, console lines and albums are
    // counted.
    library->drain();
    EXPECT_EQ(library->prompts(), c.prompts);
    EXPECT_EQ(console.lines(), c.console);
    const bool saved = c.outcome == SaveOutcome::Saved;
    // A recorded album exists exactly when the first save succeeded.
    EXPECT_EQ(store->assetCollection().has_value(), saved);
    EXPECT_EQ(assetsOf(*library, "Davevuve Zezo"),
              saved ? std::vector<std::string>{"first"} : std::vector<std::string>{});
    const auto albums = library->albums();
    EXPECT_LE(albums.size(), 1u) << "the album is created at most once";

    // Nothing changed: a later save ends the same way, and nobody is asked again (a save after
    // a failure that was not a refusal looks again, and finds the same).
    store->saveWithImage(png("second"), outcomes.add());
    EXPECT_EQ(outcomes.wait(2).back(), c.outcome);
    library->drain();
    EXPECT_EQ(library->prompts(), c.prompts);
    // A recorded album is used as it is.
    if (saved) {
        EXPECT_EQ(library->albums().size(), albums.size());
    }

    // change() runs under the fake's mutex, so the queue never sees the flags half-changed.
    library->change([](FakeLibrary& l) {
        // Even were access granted by now, a refusal in this run holds.
        l.status = AuthorizationStatus::Authorized;
        l.failAlbumCreation = false;
        l.fetchFindsNothing = false;
        l.failAssetWrites = false;
    });
    store->saveWithImage(png("third"), outcomes.add());
    EXPECT_EQ(outcomes.wait(3).back(), c.afterTheCauseHasGone);
    library->drain();
    EXPECT_EQ(library->prompts(), c.prompts);
    const std::vector<std::string> assets = assetsOf(*library, "Davevuve Zezo");
    // The third picture is present exactly when the third save is expected to succeed.
    EXPECT_EQ(std::find(assets.begin(), assets.end(), "third") != assets.end(),
              c.afterTheCauseHasGone == SaveOutcome::Saved);
}

// For example, UndecidedThenRefused starts NotDetermined and answers 0: one prompt, AccessRefused
// with kRefused on the console, and still AccessRefused once status is Authorized. Restricted uses
// the default Saved for its third save, because only a refusal holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreFirstUse,
    ::testing::Values(
        FirstUse{.name = "AlbumExists", .status = AuthorizationStatus::NotDetermined, .albumExists = true},
        FirstUse{.name = "AccessGranted", .status = AuthorizationStatus::Authorized},
        FirstUse{.name = "UndecidedThenGranted",
                 .status = AuthorizationStatus::NotDetermined,
                 .answer = 1,
                 .prompts = 1},
        FirstUse{.name = "UndecidedThenRefused",
                 .status = AuthorizationStatus::NotDetermined,
                 .answer = 0,
                 .prompts = 1,
                 .outcome = SaveOutcome::AccessRefused,
                 .console = {kRefused},
                 .afterTheCauseHasGone = SaveOutcome::AccessRefused},
        FirstUse{.name = "Denied",
                 .status = AuthorizationStatus::Denied,
                 .outcome = SaveOutcome::AccessRefused,
                 .console = {kRefused},
                 .afterTheCauseHasGone = SaveOutcome::AccessRefused},
        // Nobody refused: the system lets nothing be written (a read-only folder).
        FirstUse{.name = "Restricted",
                 .status = AuthorizationStatus::Restricted,
                 .outcome = SaveOutcome::LibraryUnwritable,
                 .console = {kRefused}},
        FirstUse{.name = "CreationFails",
                 .status = AuthorizationStatus::Authorized,
                 .creationFails = true,
                 .outcome = SaveOutcome::WriteFailed,
                 .reason = FakeLibrary::kDiskFull,
                 .console = {"error disk full"}},
        FirstUse{.name = "RefetchFindsNothing",
                 .status = AuthorizationStatus::Authorized,
                 .refetchFindsNothing = true,
                 .outcome = SaveOutcome::WriteFailed},
        FirstUse{.name = "WriteFails",
                 .status = AuthorizationStatus::Authorized,
                 .albumExists = true,
                 .writeFails = true,
                 .outcome = SaveOutcome::WriteFailed,
                 .reason = FakeLibrary::kDiskFull}),
    [](const ::testing::TestParamInfo<FirstUse>& info) { return std::string(info.param.name); });

TEST(Store, AnExistingAlbumIsRecordedAtOnceWithoutAskingOrCreating)
{
    // Two albums exist; only the one whose title matches the store's may be recorded, and no
    // request or change may be made.
    auto library = std::make_shared<FakeLibrary>();
    library->addAlbum("Other");
    library->addAlbum("Davevuve Zezo");
    auto store = CustomPhotoAlbum::create(library);
    ASSERT_TRUE(store->assetCollection());
    EXPECT_EQ(store->assetCollection()->title, "Davevuve Zezo");
    library->drain();
    EXPECT_EQ(library->requests(), 0);
    EXPECT_EQ(library->changes(), 0);
}

TEST(Store, UndecidedAccessAsksTwiceButPromptsOnce)
{
    // The store asks twice while undecided; the fake counts a prompt only when no request is
    // already waiting, so the second joins the first.
    auto library = std::make_shared<FakeLibrary>();
    auto store = CustomPhotoAlbum::create(library);
    EXPECT_EQ(library->requests(), 2);
    EXPECT_EQ(library->prompts(), 1);
    EXPECT_EQ(library->changes(), 0) << "nothing is created before the answer";
    library->answer(true);
    library->drain();
    library->drain();  // the creation's completion queues nothing further, but be sure
    EXPECT_TRUE(store->assetCollection());
}

TEST(Store, TwoSavesInARowGiveTwoPicturesInTheAlbum)
{
    // Both pictures arrive in call order, so the writes reach the library in the order the saves
    // were made.
    auto library = std::make_shared<FakeLibrary>();
    library->addAlbum("Davevuve Zezo");
    Outcomes outcomes;
    auto store = CustomPhotoAlbum::create(library);
    store->saveWithImage(png("one"), outcomes.add());
    store->saveWithImage(png("two"), outcomes.add());
    EXPECT_EQ(outcomes.wait(2), (std::vector<SaveOutcome>{SaveOutcome::Saved, SaveOutcome::Saved}));
    EXPECT_EQ(assetsOf(*library, "Davevuve Zezo"), (std::vector<std::string>{"one", "two"}));
}

TEST(Store, AFailedWriteIsReportedAndAddsNothing)
{
    // With failAssetWrites the fake's apply returns its error before adding anything, so the album
    // stays empty.
    auto library = std::make_shared<FakeLibrary>();
    library->addAlbum("Davevuve Zezo");
    library->failAssetWrites = true;
    Outcomes outcomes;
    auto store = CustomPhotoAlbum::create(library);
    store->saveWithImage(png("one"), outcomes.add());
    EXPECT_EQ(outcomes.wait(1), std::vector<SaveOutcome>{SaveOutcome::WriteFailed});
    EXPECT_TRUE(assetsOf(*library, "Davevuve Zezo").empty());
}

TEST(Store, AnAlbumThatVanishedIsMadeAgainForTheSave)
{
    auto library = std::make_shared<FakeLibrary>();
    library->status = AuthorizationStatus::Authorized;
    library->addAlbum("Davevuve Zezo");
    Outcomes outcomes;
    auto store = CustomPhotoAlbum::create(library);
    store->saveWithImage(png("one"), outcomes.add());
    EXPECT_EQ(outcomes.wait(1), std::vector<SaveOutcome>{SaveOutcome::Saved});
    // removeAlbums clears the map, so the next album made gets the key album-1 again; the count of
    // one shows the store made only one replacement album.
    library->change([](FakeLibrary& l) { l.removeAlbums(); });
    store->saveWithImage(png("two"), outcomes.add());
    EXPECT_EQ(outcomes.wait(2).back(), SaveOutcome::Saved);
    library->drain();
    EXPECT_EQ(assetsOf(*library, "Davevuve Zezo"), std::vector<std::string>{"two"});
    EXPECT_EQ(library->albums().size(), 1u);
}

TEST(Store, WithoutALibraryEverySaveFails)
{
    Outcomes outcomes;
    auto store = CustomPhotoAlbum::create(nullptr);
    store->saveWithImage(png("one"), outcomes.add());
    // now() rather than wait(): with a null library the failure is expected before saveWithImage
    // returns.
    EXPECT_EQ(outcomes.now(), std::vector<SaveOutcome>{SaveOutcome::WriteFailed});
}

// Saves arrive from the main thread while the answer, the creation and its completion run on
// the library's queue: none is lost, none is reported twice, every picture lands once.
TEST(Store, SavesRacingTheAlbumCreationAllLandOnce)
{
    constexpr int kSaves = 200;
    auto library = std::make_shared<FakeLibrary>();
    Outcomes outcomes;
    auto store = CustomPhotoAlbum::create(library);
    // The answer comes on another thread while the saves are being made, so saves land before,
    // during and after the album is created.
    std::thread user([&] { library->answer(true); });
    for (int i = 0; i < kSaves; ++i) store->saveWithImage(png(std::to_string(i)), outcomes.add());
    user.join();
    const auto reported = outcomes.wait(kSaves);
    library->drain();
    ASSERT_EQ(reported.size(), static_cast<std::size_t>(kSaves));
    for (SaveOutcome o : reported) EXPECT_EQ(o, SaveOutcome::Saved);
    auto assets = assetsOf(*library, "Davevuve Zezo");
    // After sorting, unique finding no neighbours that are equal shows no picture was written
    // twice; the size check shows none was lost.
    std::sort(assets.begin(), assets.end());
    EXPECT_EQ(std::unique(assets.begin(), assets.end()), assets.end());
    EXPECT_EQ(assets.size(), static_cast<std::size_t>(kSaves));
}

TEST(Store, SharedInstanceIsMadeOnceOverTheSharedLibrary)
{
    auto library = std::make_shared<FakeLibrary>();
    library->addAlbum("Davevuve Zezo");
    photos::Library::setSharedPhotoLibrary(library);
    // Clears any instance left by an earlier test, so sharedInstance() builds a new one over this
    // library; both are cleared again at the end so later tests start without them.
    CustomPhotoAlbum::setSharedInstance(nullptr);
    auto first = CustomPhotoAlbum::sharedInstance();
    EXPECT_EQ(first, CustomPhotoAlbum::sharedInstance());
    EXPECT_TRUE(first->assetCollection());
    CustomPhotoAlbum::setSharedInstance(nullptr);
    photos::Library::setSharedPhotoLibrary(nullptr);
}

}  // namespace
