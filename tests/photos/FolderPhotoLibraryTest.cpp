/*
 * Tests FolderPhotoLibrary against a temporary folder: each album is a subfolder, and each saved
 * picture is a file of its own. The FolderLibrary fixture points Options at the temporary folder
 * and its own settings file, and supplies a prompt that counts questions, records the folder named
 * and keeps the answer callback for the test to call. granted() takes a library through an OK.
 * changeWithError runs a change block and blocks on a promise until its completion, checking that
 * neither runs on the calling thread. Injected write, rename and link calls let tests reproduce
 * full disks and file systems that cannot name a file without replacing another.
 */
#include "platform/photos/FolderPhotoLibrary.h"
#include "tests/support/SmallDisk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <future>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using photos::AuthorizationStatus;
using ui::FolderPhotoLibrary;

namespace {

const std::string kAlbum = "Davevuve Zezo";

class FolderLibrary : public ::testing::Test {
protected:
    // m_pictures is only named here, not made; the refusal test relies on it staying absent until
    // a change makes it.
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        m_pictures = m_tmp.filePath(QStringLiteral("Pictures"));
    }

    FolderPhotoLibrary::Options options()
    {
        FolderPhotoLibrary::Options o;
        o.folder = m_pictures;
        // The settings file sits in the temporary folder, so a remembered answer never reaches the
        // next test; make() called again reads the same file.
        o.settingsFile = m_tmp.filePath(QStringLiteral("platform.ini"));
        // The answer is kept rather than given, so each test decides when and how the question is
        // answered.
        o.prompt = [this](const QString& folder, FolderPhotoLibrary::Answer answer) {
            ++m_prompts;
            m_promptFolder = folder;
            m_answer = std::move(answer);
        };
        return o;
    }
    std::shared_ptr<FolderPhotoLibrary> make() { return std::make_shared<FolderPhotoLibrary>(options()); }

    // A library to which the user has said "OK".
    std::shared_ptr<FolderPhotoLibrary> granted(FolderPhotoLibrary::Options o)
    {
        auto library = std::make_shared<FolderPhotoLibrary>(std::move(o));
        // The question is asked from the event loop, so qWaitFor spins the loop for up to 2000 ms
        // until the prompt has been called.
        library->requestAuthorization({});
        EXPECT_TRUE(QTest::qWaitFor([this] { return m_answer != nullptr; }, 2000));
        if (m_answer) m_answer(true);
        // Lets the work queued by the answer finish before the library is handed back.
        library->drain();
        return library;
    }
    std::shared_ptr<FolderPhotoLibrary> granted() { return granted(options()); }

    QTemporaryDir m_tmp;
    QString m_pictures;
    int m_prompts = 0;
    QString m_promptFolder;
    FolderPhotoLibrary::Answer m_answer;
};

// The lambdas capture locals by reference, which holds only because this function blocks on the
// future until the completion has run.
std::optional<photos::Error> changeWithError(FolderPhotoLibrary& library, photos::Library::ChangeBlock block)
{
    std::promise<std::optional<photos::Error>> done;
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id blockThread;
    library.performChanges(
        [&, block = std::move(block)](photos::ChangeRequests& c) {
            blockThread = std::this_thread::get_id();
            block(c);
        },
        [&](bool ok, const std::optional<photos::Error>& error) {
            EXPECT_NE(std::this_thread::get_id(), caller);
            // ok and error must agree: ok is true exactly when no error is given.
            EXPECT_EQ(ok, !error);
            done.set_value(error);
        });
    // The calling thread does not process events while blocked here, so this returns only if the
    // completion runs on another thread.
    std::optional<photos::Error> result = done.get_future().get();
    EXPECT_NE(blockThread, caller);
    return result;
}

// Runs one change and waits for its completion; answers the error text, empty on success.
// Change blocks and completions never run on the caller's (main) thread.
std::string change(FolderPhotoLibrary& library, photos::Library::ChangeBlock block)
{
    // An empty string means success, so checks read as comparisons with "".
    const std::optional<photos::Error> error = changeWithError(library, std::move(block));
    return error ? error->description : std::string();
}

std::string createAlbum(FolderPhotoLibrary& library, const std::string& title)
{
    return change(
        library, [title](photos::ChangeRequests& c) { c.creationRequestForAssetCollectionWithTitle(title); });
}

photos::Library::ChangeBlock savingInto(const std::string& title, const QImage& image)
{
    photos::Image picture = std::make_shared<ui::PhotoImage>(image);
    return [title, picture](photos::ChangeRequests& c) {
        // The title also serves as the local identifier.
        auto* album = c.changeRequestForAssetCollection(photos::AssetCollection{title, title});
        // With no such album the block requests nothing, and the change ends without a picture.
        if (!album) return;
        auto request = c.creationRequestForAssetFromImage(picture);
        // The block uses the placeholder from the creation request without checking it.
        album->addAssets({*request.placeholderForCreatedAsset});
    };
}

std::string saveInto(FolderPhotoLibrary& library, const std::string& title, const QImage& image)
{
    return change(library, savingInto(title, image));
}

QImage solid(QColor colour, int w = 40, int h = 30)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Noise does not compress: its PNG is about as large as its pixels.
QImage noise(int w, int h)
{
    // Random 32-bit pixels leave PNG nothing to compress, so a 256 by 256 picture is far larger
    // than a 64k disk.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) image.setPixel(x, y, QRandomGenerator::global()->generate());
    }
    return image;
}

QStringList entries(const QString& folder)
{
    // Hidden names are listed, so leftover .dz- files show, and sorting by name lets lists be
    // compared as they stand.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(FolderLibraryFolder, TheEnvironmentNamesTheFolderOtherwiseThePicturesFolder)
{
    // The variable is restored at the end only if it was set, so a variable that was not set stays
    // unset.
    const QByteArray old = qgetenv("DZ_PICTURES_DIR");
    qputenv("DZ_PICTURES_DIR", "/tmp/dz-elsewhere");
    EXPECT_EQ(FolderPhotoLibrary::defaultFolder(), "/tmp/dz-elsewhere");
    qunsetenv("DZ_PICTURES_DIR");
    EXPECT_EQ(FolderPhotoLibrary::defaultFolder(),
              QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    if (!old.isNull()) qputenv("DZ_PICTURES_DIR", old);
}

// A folder named from the working folder that is not there yet is made there, as an absolute
// one is, and stays that folder when the working folder changes.
TEST(FolderLibraryFolder, ARelativeFolderIsTakenFromTheWorkingFolder)
{
    QTemporaryDir work;
    const QString before = QDir::currentPath();
    const QByteArray old = qgetenv("DZ_PICTURES_DIR");
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    qputenv("DZ_PICTURES_DIR", "relpics");
    const QString pictures = QDir(work.path()).filePath("relpics");
    EXPECT_EQ(FolderPhotoLibrary::defaultFolder(), pictures);
    FolderPhotoLibrary::Options o;
    o.settingsFile = work.filePath("platform.ini");
    // This prompt answers from inside the question, so the request is answered as soon as the
    // event loop asks.
    o.prompt = [](const QString&, FolderPhotoLibrary::Answer answer) { answer(true); };
    auto library = std::make_shared<FolderPhotoLibrary>(o);
    EXPECT_EQ(library->authorizationStatus(), AuthorizationStatus::NotDetermined);
    std::promise<AuthorizationStatus> heard;
    library->requestAuthorization([&](AuthorizationStatus s) { heard.set_value(s); });
    auto answer = heard.get_future();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(answer.get(), AuthorizationStatus::Authorized);
    // The working folder is restored before the album is made, so success under work/relpics shows
    // the library kept the folder as it was when built.
    ASSERT_TRUE(QDir::setCurrent(before));
    EXPECT_EQ(createAlbum(*library, kAlbum), "");
    EXPECT_TRUE(QDir(pictures + "/" + QString::fromStdString(kAlbum)).exists());
    if (old.isNull()) {
        qunsetenv("DZ_PICTURES_DIR");
    } else {
        qputenv("DZ_PICTURES_DIR", old);
    }
}

TEST_F(FolderLibrary, OnePromptAnswersEveryWaitingRequestOnTheQueueAndOkIsRemembered)
{
    auto library = make();
    EXPECT_EQ(library->authorizationStatus(), AuthorizationStatus::NotDetermined);
    std::mutex mutex;
    std::vector<std::pair<AuthorizationStatus, std::thread::id>> heard;
    for (int i = 0; i < 3; ++i) {
        library->requestAuthorization([&](AuthorizationStatus s) {
            const std::lock_guard<std::mutex> lock(mutex);
            heard.emplace_back(s, std::this_thread::get_id());
        });
    }
    // Right after three requests no question has been asked: it is asked later from the event
    // loop.
    EXPECT_EQ(m_prompts, 0) << "the question is asked from the event loop, not from inside the request";
    QTRY_COMPARE_WITH_TIMEOUT(m_prompts, 1, 2000);
    // One more pass of the event loop shows that three waiting requests still make a single
    // question.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_prompts, 1);
    m_answer(true);
    m_answer(true);  // a second tap on the same question changes nothing
    library->drain();
    // Each handler hears exactly once, off the main thread, however often the answer is tapped.
    ASSERT_EQ(heard.size(), 3u);
    for (const auto& [status, thread] : heard) {
        EXPECT_EQ(status, AuthorizationStatus::Authorized);
        EXPECT_NE(thread, std::this_thread::get_id());
    }
    // The next start knows the answer.
    EXPECT_EQ(make()->authorizationStatus(), AuthorizationStatus::Authorized);
}

TEST_F(FolderLibrary, TheQuestionNamesTheFolderThatSavedPicturesGoInto)
{
    for (const QString& album : {QStringLiteral("Davevuve Zezo"), QString()}) {
        // The album name is a setting for the whole process; the loop ends on an empty name, which
        // leaves it empty for later tests.
        FolderPhotoLibrary::setSavedPicturesAlbum(album);
        auto library = make();
        // Clears the answer kept from the previous round, so the wait below sees this library's
        // question.
        m_answer = nullptr;
        library->requestAuthorization({});
        QTRY_VERIFY_WITH_TIMEOUT(m_answer != nullptr, 2000);
        EXPECT_EQ(m_promptFolder, album.isEmpty() ? m_pictures : m_pictures + "/" + album);
        m_answer(false);
        library->drain();
    }
}

TEST_F(FolderLibrary, ARefusalLastsUntilTheApplicationQuits)
{
    auto library = make();
    std::promise<AuthorizationStatus> first;
    library->requestAuthorization([&](AuthorizationStatus s) { first.set_value(s); });
    QTRY_VERIFY_WITH_TIMEOUT(m_answer != nullptr, 2000);
    m_answer(false);
    EXPECT_EQ(first.get_future().get(), AuthorizationStatus::Denied);

    std::promise<AuthorizationStatus> again;
    library->requestAuthorization([&](AuthorizationStatus s) { again.set_value(s); });
    // The second request is answered Denied without a new question being asked.
    EXPECT_EQ(again.get_future().get(), AuthorizationStatus::Denied);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_prompts, 1) << "no second question in the same run";
    EXPECT_NE(createAlbum(*library, kAlbum), "");
    // A refused change made no folder at all, not even the pictures folder.
    EXPECT_FALSE(QDir(m_pictures).exists());

    // A refusal is not written to the settings file: a new library is undecided again.
    EXPECT_EQ(make()->authorizationStatus(), AuthorizationStatus::NotDetermined);
}

TEST_F(FolderLibrary, AnUnusableFolderIsRestrictedAndNeverAsked)
{
    // A regular file where a folder should be: nothing can be made under it, whoever runs.
    QFile blocker(m_tmp.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto o = options();
    // A path under a regular file can never be made, so the status is Restricted from the start
    // and no question is asked.
    o.folder = m_tmp.filePath(QStringLiteral("file/Pictures"));
    auto library = std::make_shared<FolderPhotoLibrary>(o);
    EXPECT_EQ(library->authorizationStatus(), AuthorizationStatus::Restricted);
    std::promise<AuthorizationStatus> heard;
    library->requestAuthorization([&](AuthorizationStatus s) { heard.set_value(s); });
    EXPECT_EQ(heard.get_future().get(), AuthorizationStatus::Restricted);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_prompts, 0);
}

TEST_F(FolderLibrary, WithoutAccessNothingIsFoundOrWritten)
{
    ASSERT_TRUE(QDir().mkpath(m_pictures + "/" + QString::fromStdString(kAlbum)));
    auto library = make();
    // An album folder that already exists is not found without access, and a save into it leaves
    // it empty.
    EXPECT_TRUE(library->fetchAssetCollectionsWithTitle(kAlbum).empty());
    EXPECT_NE(saveInto(*library, kAlbum, solid(Qt::red)), "");
    EXPECT_TRUE(entries(m_pictures + "/" + QString::fromStdString(kAlbum)).isEmpty());
}

TEST_F(FolderLibrary, TheAlbumIsOneFolderAndEveryPictureAFileOfItsOwn)
{
    auto library = granted();
    EXPECT_TRUE(library->fetchAssetCollectionsWithTitle(kAlbum).empty());
    EXPECT_EQ(createAlbum(*library, kAlbum), "");
    // A second creation of the same album succeeds and still leaves only one folder.
    EXPECT_EQ(createAlbum(*library, kAlbum), "") << "making an album that exists is no error";
    EXPECT_EQ(entries(m_pictures), QStringList{QString::fromStdString(kAlbum)});
    const auto found = library->fetchAssetCollectionsWithTitle(kAlbum);
    ASSERT_EQ(found.size(), 1u);

    // Saved within the same second, so the names must differ by more than the time.
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
    // Three saves land within the same second, so the file names cannot come from the time alone.
    for (const QColor& c : colours) EXPECT_EQ(saveInto(*library, kAlbum, solid(c)), "");
    const QString album = m_pictures + "/" + QString::fromStdString(kAlbum);
    const QStringList files = entries(album);
    ASSERT_EQ(files.size(), 3) << files.join(", ").toStdString();
    QList<QColor> seen;
    for (const QString& f : files) {
        EXPECT_TRUE(f.startsWith("IMG_") && f.endsWith(".png")) << f.toStdString();
        // Each file must load as the 40 by 30 picture saved; the pixel colours together must cover
        // all three colours.
        const QImage back(album + "/" + f);
        ASSERT_FALSE(back.isNull()) << f.toStdString();
        EXPECT_EQ(back.size(), QSize(40, 30));
        seen.append(back.pixelColor(5, 5));
    }
    for (const QColor& c : colours) EXPECT_TRUE(seen.contains(c));
}

TEST_F(FolderLibrary, AFileWhereTheAlbumShouldBeIsNamedToThePerson)
{
    auto library = granted();
    ASSERT_TRUE(QDir().mkpath(m_pictures));
    QFile blocker(m_pictures + "/" + QString::fromStdString(kAlbum));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const std::optional<photos::Error> error = changeWithError(
        *library, [](photos::ChangeRequests& c) { c.creationRequestForAssetCollectionWithTitle(kAlbum); });
    ASSERT_TRUE(error);
    // The person is told, in exact words with curly quotes, that a file stands where the album
    // folder should be.
    EXPECT_EQ(error->reason, "a file named \u201cDavevuve Zezo\u201d is where the album folder should be");
    ASSERT_TRUE(blocker.remove());
    EXPECT_EQ(createAlbum(*library, kAlbum), "") << "with the file gone, the album is made";
}

TEST_F(FolderLibrary, ADanglingLinkWhereTheAlbumShouldBeIsReportedAsWhatItIs)
{
    auto library = granted();
    ASSERT_TRUE(QDir().mkpath(m_pictures));
    const std::string album = (m_pictures + "/" + QString::fromStdString(kAlbum)).toStdString();
    // A link to a path that does not exist makes the album's name taken though nothing is there.
    ASSERT_EQ(::symlink((m_tmp.filePath("nowhere")).toStdString().c_str(), album.c_str()), 0);
    const std::string error = createAlbum(*library, kAlbum);
    // The error of the failed mkdir, not of the look at what stands in its place.
    EXPECT_NE(error.find(std::strerror(EEXIST)), std::string::npos) << error;
    EXPECT_EQ(error.find(std::strerror(ENOENT)), std::string::npos) << error;
    EXPECT_NE(error.find(album), std::string::npos) << error;
}

// Temporary files that a killed save left in the album go with the next save; whatever a
// running save holds, whatever is fresh and whatever is not such a file stays.
TEST_F(FolderLibrary, TheNextSaveRemovesTemporaryFilesThatNoSaveHolds)
{
    auto library = granted();
    ASSERT_EQ(createAlbum(*library, kAlbum), "");
    const QString album = m_pictures + "/" + QString::fromStdString(kAlbum);
    const auto path = [&](const char* name) { return (album + "/" + name).toStdString(); };
    // Writes a small file in the album and, when old, sets both its times an hour back without
    // following links.
    const auto make = [&](const char* name, bool old) {
        QFile f(album + "/" + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("half a picture");
        f.close();
        if (old) {
            // Written an hour ago.
            const timespec hourAgo{std::time(nullptr) - 3600, 0};
            const timespec times[2] = {hourAgo, hourAgo};
            EXPECT_EQ(::utimensat(AT_FDCWD, path(name).c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
        }
    };
    make(".dz-Ab3xYz", true);  // left by a killed save
    make(".dz-000000", true);  // another one
    make(".dz-Fresh1", false);  // may be one that another run is making right now
    make(".dz-Held12", true);  // a running save holds it
    make(".dz-Ab3xYz.png", true);  // not a name of ours
    make(".dz-Ab3x", true);
    make("IMG_20200101_000000.png", true);
    ASSERT_TRUE(QDir(album).mkdir(".dz-Folder"));
    ASSERT_EQ(::symlink(m_tmp.filePath("elsewhere").toStdString().c_str(), path(".dz-Link12").c_str()), 0);
    QFile elsewhere(m_tmp.filePath("elsewhere"));
    ASSERT_TRUE(elsewhere.open(QIODevice::WriteOnly));
    elsewhere.close();
    // An exclusive flock stands in for a save still writing this file; the save under test must
    // leave it alone.
    const int held = ::open(path(".dz-Held12").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    EXPECT_EQ(saveInto(*library, kAlbum, solid(Qt::red)), "");
    ::close(held);
    QStringList left = entries(album);
    const QStringList pictures = left.filter(QRegularExpression("^IMG_.*\\.png$"));
    // The two pictures are the new one and the planted IMG file, which is never taken for a
    // temporary file.
    EXPECT_EQ(pictures.size(), 2);
    for (const QString& p : pictures) left.removeAll(p);
    // Only .dz-Ab3xYz and .dz-000000 go: old, unlocked regular files named .dz- plus six
    // characters. Each entry kept fails one of these: it is too short, has a suffix, is a folder,
    // is fresh, is locked or is a link.
    EXPECT_EQ(
        left,
        (QStringList{".dz-Ab3x", ".dz-Ab3xYz.png", ".dz-Folder", ".dz-Fresh1", ".dz-Held12", ".dz-Link12"}));
    // Removing temporary files never follows a link, so the file the link points to is still
    // there.
    EXPECT_TRUE(QFile::exists(m_tmp.filePath("elsewhere")));
}

TEST_F(FolderLibrary, AlbumTitlesNameOnePlainSubFolder)
{
    auto library = granted();
    for (const std::string& title :
         std::vector<std::string>{"", ".", "..", "a/b", "../Escape", std::string("nul\0x", 5)}) {
        EXPECT_FALSE(FolderPhotoLibrary::isUsableTitle(title)) << title;
        EXPECT_NE(createAlbum(*library, title), "") << title;
        EXPECT_TRUE(library->fetchAssetCollectionsWithTitle(title).empty()) << title;
    }
    // ../Escape made nothing beside the pictures folder.
    EXPECT_FALSE(QDir(m_tmp.filePath("Escape")).exists());
    EXPECT_TRUE(FolderPhotoLibrary::isUsableTitle("Davevuve Zezo"));
    // Leading dots are allowed when the title is more than dots and has no slash.
    EXPECT_TRUE(FolderPhotoLibrary::isUsableTitle("..hidden but plain"));
}

TEST_F(FolderLibrary, AWriteThatRunsOutOfSpaceLeavesNothingBehind)
{
    auto o = options();
    int calls = 0;
    // The first call writes only half and the second fails with ENOSPC, so a short write must be
    // followed by another try.
    o.write = [&calls](int fd, const void* data, std::size_t size) -> ssize_t {
        // Half of the picture goes to disk, then the disk is full.
        if (++calls == 1) return ::write(fd, data, size / 2);
        errno = ENOSPC;
        return -1;
    };
    auto library = granted(o);
    ASSERT_EQ(createAlbum(*library, kAlbum), "");
    // Noise keeps the PNG large, so half of it is not the whole picture.
    const std::optional<photos::Error> error = changeWithError(*library, savingInto(kAlbum, noise(64, 64)));
    ASSERT_TRUE(error);
    EXPECT_NE(error->description.find(std::strerror(ENOSPC)), std::string::npos) << error->description;
    // The system's text is both part of the description and, on its own, the reason shown to the
    // person.
    EXPECT_EQ(error->reason, std::strerror(ENOSPC)) << "the person gets the system's reason";
    EXPECT_GE(calls, 2);
    // The half-written file is removed; the album is left empty.
    EXPECT_TRUE(entries(m_pictures + "/" + QString::fromStdString(kAlbum)).isEmpty());
}

// The same on a real small disk, when this process may mount one.
TEST_F(FolderLibrary, AFullDiskLeavesNothingBehind)
{
    ASSERT_TRUE(QDir().mkpath(m_pictures));
    const testsupport::SmallDisk disk(m_pictures.toStdString(), "64k");
    // Mounting needs rights the test process may lack; then the test is skipped rather than
    // failed.
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small disk here";
    auto library = granted();
    ASSERT_EQ(createAlbum(*library, kAlbum), "");
    const std::string error = saveInto(*library, kAlbum, noise(256, 256));  // about 190 KiB
    EXPECT_NE(error, "");
    const QString album = m_pictures + "/" + QString::fromStdString(kAlbum);
    EXPECT_TRUE(entries(album).isEmpty());
    // After the failed save the disk is no fuller than before, so a small picture still fits.
    EXPECT_EQ(saveInto(*library, kAlbum, solid(Qt::red)), "") << "the small picture still fits";
    EXPECT_EQ(entries(album).size(), 1);
}

// How a written picture gets its name on file systems that lack a way to name it without
// replacing another: a hard link, or else a file made only when its name is free and written
// once more. Either way no picture of the album is replaced, and the picture lands whole.
struct NamingCase {
    const char* name;
    int renameError;  // what renaming without replacing answers; 0: the system's own
    int linkError;  // what linking answers; 0: the system's own
    int failure;  // the save's failure, 0 when it is saved
};

void PrintTo(const NamingCase& c, std::ostream* os)
{
    *os << c.name;
}

// The fixture's folder and prompt, with one NamingCase for each instance.
class FolderLibraryNaming : public FolderLibrary, public ::testing::WithParamInterface<NamingCase> {};

TEST_P(FolderLibraryNaming, NoPictureIsEverReplaced)
{
    const NamingCase c = GetParam();
    auto o = options();
    // An error of 0 hands back the call passed in, here always the empty {}; any other error gives
    // a call that sets errno to it and returns -1.
    const auto failing = [](int error,
                            FolderPhotoLibrary::NamingCall real) -> FolderPhotoLibrary::NamingCall {
        if (!error) return real;
        return [error](const char*, const char*) {
            errno = error;
            return -1;
        };
    };
    o.renameNoReplace = failing(c.renameError, {});
    o.link = failing(c.linkError, {});
    auto library = granted(o);
    ASSERT_EQ(createAlbum(*library, kAlbum), "");
    // Every name the picture could be given within the next seconds is taken already.
    const QString album = m_pictures + "/" + QString::fromStdString(kAlbum);
    // Names for now and the next three seconds, each bare and with _2, give eight planted files,
    // so the picture's first names are all taken.
    const std::time_t now = std::time(nullptr);
    QStringList planted;
    for (std::time_t t = now; t <= now + 3; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "IMG_%Y%m%d_%H%M%S", &local);
        for (const char* suffix : {"", "_2"}) planted << QString::fromLatin1(stamp) + suffix + ".png";
    }
    for (const QString& name : planted) {
        QFile f(album + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("planted");
    }

    const std::optional<photos::Error> error = changeWithError(*library, savingInto(kAlbum, solid(Qt::blue)));
    // Every planted file must still hold "planted": no rename, link or write replaced it.
    for (const QString& name : planted) {
        QFile f(album + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(f.readAll(), "planted") << name.toStdString();
    }
    QStringList made = entries(album);
    for (const QString& name : planted) made.removeAll(name);
    // A failing case must report that errno's text as its reason and leave no file of its own
    // behind.
    if (c.failure) {
        ASSERT_TRUE(error);
        EXPECT_EQ(error->reason, std::strerror(c.failure));
        EXPECT_TRUE(made.isEmpty()) << made.join(", ").toStdString();
        return;
    }
    EXPECT_FALSE(error) << error->description;
    // A successful case adds exactly one IMG_*.png file holding the blue picture.
    ASSERT_EQ(made.size(), 1) << made.join(", ").toStdString();
    EXPECT_TRUE(made[0].startsWith("IMG_") && made[0].endsWith(".png")) << made[0].toStdString();
    EXPECT_EQ(QImage(album + "/" + made[0]).pixelColor(5, 5), QColor(Qt::blue));
}

// Renaming that answers EINVAL falls back to linking, and linking that answers EPERM falls back to
// writing once more. EACCES from renaming and EIO from linking end the save with that error.
INSTANTIATE_TEST_SUITE_P(FileSystems, FolderLibraryNaming,
                         ::testing::Values(NamingCase{"RenamingWithoutReplacing", 0, 0, 0},
                                           NamingCase{"LinkingWhereRenamingCannot", EINVAL, 0, 0},
                                           // Many network and cloud folders, and pass-through file systems.
                                           NamingCase{"WritingOnceMoreWhereNeitherCan", EINVAL, EPERM, 0},
                                           NamingCase{"OtherRefusalsAreFailures", EACCES, 0, EACCES},
                                           NamingCase{"AndSoAreTheLinks", EINVAL, EIO, EIO}),
                         [](const ::testing::TestParamInfo<NamingCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
