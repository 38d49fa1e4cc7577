#include "export/model/CustomPhotoAlbum.h"
#include "FakeLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <thread>

using capture::CustomPhotoAlbum;
using capture::SaveOutcome;
using photos::AuthorizationStatus;

namespace {

// Collects what saves report, from whatever thread they report on.
class Outcomes {
public:
    CustomPhotoAlbum::SaveCompletion add()
    {
        return [this](SaveOutcome o) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_outcomes.push_back(o);
            m_changed.notify_all();
        };
    }
    // Waits (briefly) for `n` reports and returns them.
    std::vector<SaveOutcome> wait(std::size_t n)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return m_outcomes.size() >= n; });
        return m_outcomes;
    }
    std::vector<SaveOutcome> now()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_outcomes;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<SaveOutcome> m_outcomes;
};

class Console {
public:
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

const char* const kRefused = "should really prompt the user to let them know it's failed";

// One first use of the store, from its creation to the end of a save made right away.
struct FirstUse {
    const char* name;
    AuthorizationStatus status;
    bool albumExists = false;
    int answer = -1;  // -1: no question is answered; 0: refused; 1: allowed
    bool creationFails = false;
    bool refetchFindsNothing = false;
    // Expected:
    int prompts = 0;
    SaveOutcome outcome = SaveOutcome::Saved;
    std::vector<std::string> console;
};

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
    if (c.albumExists) library->addAlbum("Davevuve Zezo");
    Console console;
    Outcomes outcomes;

    auto store = CustomPhotoAlbum::create(library, console.sink());
    store->saveWithImage(png("first"), outcomes.add());
    if (c.answer >= 0) {
        library->drain();
        EXPECT_TRUE(outcomes.now().empty()) << "a save must wait while access is being asked for";
        library->answer(c.answer == 1);
    }

    EXPECT_EQ(outcomes.wait(1), std::vector<SaveOutcome>{c.outcome});
    library->drain();
    EXPECT_EQ(library->prompts(), c.prompts);
    EXPECT_EQ(console.lines(), c.console);
    const bool saved = c.outcome == SaveOutcome::Saved;
    EXPECT_EQ(store->assetCollection().has_value(), saved);
    EXPECT_EQ(assetsOf(*library, "Davevuve Zezo"),
              saved ? std::vector<std::string>{"first"} : std::vector<std::string>{});
    const auto albums = library->albums();
    EXPECT_LE(albums.size(), 1u) << "the album is created at most once";

    // The store does not ask or create again: a later save ends the same way, and a failed
    // store says so at once.
    store->saveWithImage(png("second"), outcomes.add());
    EXPECT_EQ(outcomes.wait(2).back(), c.outcome);
    library->drain();
    EXPECT_EQ(library->prompts(), c.prompts);
    EXPECT_EQ(library->albums().size(), albums.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreFirstUse,
                         ::testing::Values(FirstUse{"AlbumExists",
                                                    AuthorizationStatus::NotDetermined,
                                                    true,
                                                    -1,
                                                    false,
                                                    false,
                                                    0,
                                                    SaveOutcome::Saved,
                                                    {}},
                                           FirstUse{"AccessGranted",
                                                    AuthorizationStatus::Authorized,
                                                    false,
                                                    -1,
                                                    false,
                                                    false,
                                                    0,
                                                    SaveOutcome::Saved,
                                                    {}},
                                           FirstUse{"UndecidedThenGranted",
                                                    AuthorizationStatus::NotDetermined,
                                                    false,
                                                    1,
                                                    false,
                                                    false,
                                                    1,
                                                    SaveOutcome::Saved,
                                                    {}},
                                           FirstUse{"UndecidedThenRefused",
                                                    AuthorizationStatus::NotDetermined,
                                                    false,
                                                    0,
                                                    false,
                                                    false,
                                                    1,
                                                    SaveOutcome::AccessRefused,
                                                    {kRefused}},
                                           FirstUse{"Denied",
                                                    AuthorizationStatus::Denied,
                                                    false,
                                                    -1,
                                                    false,
                                                    false,
                                                    0,
                                                    SaveOutcome::AccessRefused,
                                                    {kRefused}},
                                           // Nobody refused: the system lets nothing be written.
                                           FirstUse{"Restricted",
                                                    AuthorizationStatus::Restricted,
                                                    false,
                                                    -1,
                                                    false,
                                                    false,
                                                    0,
                                                    SaveOutcome::LibraryUnwritable,
                                                    {kRefused}},
                                           FirstUse{"CreationFails",
                                                    AuthorizationStatus::Authorized,
                                                    false,
                                                    -1,
                                                    true,
                                                    false,
                                                    0,
                                                    SaveOutcome::WriteFailed,
                                                    {"error disk full"}},
                                           FirstUse{"RefetchFindsNothing",
                                                    AuthorizationStatus::Authorized,
                                                    false,
                                                    -1,
                                                    false,
                                                    true,
                                                    0,
                                                    SaveOutcome::WriteFailed,
                                                    {}}),
                         [](const ::testing::TestParamInfo<FirstUse>& info) {
                             return std::string(info.param.name);
                         });

TEST(Store, AnExistingAlbumIsRecordedAtOnceWithoutAskingOrCreating)
{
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
    auto library = std::make_shared<FakeLibrary>();
    library->addAlbum("Davevuve Zezo");
    library->failAssetWrites = true;
    Outcomes outcomes;
    auto store = CustomPhotoAlbum::create(library);
    store->saveWithImage(png("one"), outcomes.add());
    EXPECT_EQ(outcomes.wait(1), std::vector<SaveOutcome>{SaveOutcome::WriteFailed});
    EXPECT_TRUE(assetsOf(*library, "Davevuve Zezo").empty());
}

TEST(Store, AnAlbumThatVanishedTakesNoPictureAndTheSaveFails)
{
    auto library = std::make_shared<FakeLibrary>();
    Outcomes outcomes;
    auto store = CustomPhotoAlbum::create(library);
    store->setAssetCollection(photos::AssetCollection{"gone", "Davevuve Zezo"});
    store->saveWithImage(png("one"), outcomes.add());
    EXPECT_EQ(outcomes.wait(1), std::vector<SaveOutcome>{SaveOutcome::WriteFailed});
    library->drain();
    for (const auto& [id, album] : library->albums()) EXPECT_TRUE(album.assets.empty());
}

TEST(Store, WithoutALibraryEverySaveFails)
{
    Outcomes outcomes;
    auto store = CustomPhotoAlbum::create(nullptr);
    store->saveWithImage(png("one"), outcomes.add());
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
    std::thread user([&] { library->answer(true); });
    for (int i = 0; i < kSaves; ++i) store->saveWithImage(png(std::to_string(i)), outcomes.add());
    user.join();
    const auto reported = outcomes.wait(kSaves);
    library->drain();
    ASSERT_EQ(reported.size(), static_cast<std::size_t>(kSaves));
    for (SaveOutcome o : reported) EXPECT_EQ(o, SaveOutcome::Saved);
    auto assets = assetsOf(*library, "Davevuve Zezo");
    std::sort(assets.begin(), assets.end());
    EXPECT_EQ(std::unique(assets.begin(), assets.end()), assets.end());
    EXPECT_EQ(assets.size(), static_cast<std::size_t>(kSaves));
}

TEST(Store, SharedInstanceIsMadeOnceOverTheSharedLibrary)
{
    auto library = std::make_shared<FakeLibrary>();
    library->addAlbum("Davevuve Zezo");
    photos::Library::setSharedPhotoLibrary(library);
    CustomPhotoAlbum::setSharedInstance(nullptr);
    auto first = CustomPhotoAlbum::sharedInstance();
    EXPECT_EQ(first, CustomPhotoAlbum::sharedInstance());
    EXPECT_TRUE(first->assetCollection());
    CustomPhotoAlbum::setSharedInstance(nullptr);
    photos::Library::setSharedPhotoLibrary(nullptr);
}

}  // namespace
