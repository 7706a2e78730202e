// The project loader over a small fixture project: rooms and parents, the queue, dummies for
// loaded assets, the cleanup after a room change, the load percentage and the diagnostics.
// Images are real GL textures, so the tests own a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "LoaderFixture.h"
#include "Morv/Application.h"
#include "quarn/Blob.h"
#include "quarn/Boot.h"
#include "quarn/Image.h"
#include "quarn/Loader.h"
#include "quarn/Sound.h"
#include "quarn/backend/Image.h"
#include "quarn/backend/Loader.h"

using quarn::Loader;

namespace {

// Each test gets a freshly booted loader with the fixture project already loaded and initialised,
// so every test starts from the same rooms, assets and shaders.
class LoaderTest : public testing::Test {
protected:
    // The application is built only when none exists, so running this suite after another one in
    // the same process reuses the existing window.
    static void SetUpTestSuite() {
        // One GL context for the process; the window lives until the end.
        if (!Morv::Application::the()) new Morv::Application(64, 64);
    }

    void SetUp() override {
        // Booting comes first so that the loader installed below and the project it reads start
        // from a clean state.
        quarn::boot();
        Loader::init(std::make_shared<quarn::backend::Loader>());
        // The start-up test expects projectLoads to be 1 straight after SetUp, so with this
        // backend the project's completion runs before loadProject returns.
        loader().loadProject([this] { ++projectLoads; });
        loader().initProject();
    }

    // Dereferences Loader::the directly, so it is valid only after SetUp has called Loader::init.
    static Loader& loader() { return *Loader::the; }

    // Copies the asset names in queue order, so tests can compare both the content and the order
    // of the queue.
    static std::vector<std::string> queued() {
        std::vector<std::string> names;
        for (const auto& asset : loader().enqueued) names.push_back(asset->name);
        return names;
    }

    // The counter is captured by reference, so it must outlive the load. Every test here reads it
    // right after the call, when the completion has already run.
    static void loadRoom(const std::string& room, int& completions) {
        loader().loadRoom(room, [&completions] { ++completions; });
    }

    runtime_test::FixtureDirectory fixture;
    int projectLoads = 0;
};

TEST_F(LoaderTest, ProjectStartUpReadsGameAssetsRoomsAndShaders) {
    EXPECT_EQ(projectLoads, 1);
    EXPECT_EQ(loader().name, "Fixture");
    EXPECT_EQ(loader().width, 320);
    EXPECT_EQ(loader().height, 200);
    // Five entries are expected in the project's asset table.
    EXPECT_EQ(loader().assets.size(), 5u);
    EXPECT_EQ(loader().assets.at("id-beep")->file, "beep");
    ASSERT_TRUE(loader().getShader("plain.frag"));
    EXPECT_EQ(loader().getShader("plain.frag")->toString(), "void main() {}\n");
    ASSERT_TRUE(loader().getBlob("project.quarn"));

    struct RoomCase {
        const char* name;
        const char* id;
        std::vector<std::string> assets;
        const char* parentId;  // nullptr: no parent
    };
    // The table covers a room with a known parent ("start"), one whose parent id matches no room
    // ("orphan"), and one with no assets at all ("empty").
    const std::vector<RoomCase> rooms = {
        {"base", "r-base", {"a", "data"}, nullptr},
        {"start", "r-start", {"b", "a", "beep"}, "r-base"},
        {"level1", "r-level", {"c", "a"}, nullptr},
        {"orphan", "r-orphan", {"c"}, "r-nowhere"},
        {"empty", "r-empty", {}, nullptr},
    };
    for (const RoomCase& c : rooms) {
        const auto& room = loader().rooms.at(c.name);
        EXPECT_EQ(room->id, c.id);
        std::vector<std::string> names;
        for (const auto& asset : room->assets) names.push_back(asset->name);
        EXPECT_EQ(names, c.assets) << c.name;
        if (c.parentId == nullptr) {
            EXPECT_FALSE(room->parent) << c.name;
        } else {
            ASSERT_TRUE(room->parent) << c.name;
            EXPECT_EQ(room->parent->id, c.parentId);
        }
    }
    // A known parent is the room itself; an unknown one stays an empty placeholder.
    EXPECT_EQ(loader().rooms.at("start")->parent, loader().rooms.at("base"));
    // The orphan's placeholder has no assets and no parent of its own, so walking the ancestors
    // stops there.
    EXPECT_TRUE(loader().rooms.at("orphan")->parent->assets.empty());
    EXPECT_FALSE(loader().rooms.at("orphan")->parent->parent);
}

TEST_F(LoaderTest, RoomAssetsQueueOwnFirstThenAncestorsEachOnce) {
    // Clears the queue so the expectations below see only what these two calls add.
    loader().cleanup();
    loader().loadRoomAssets(loader().rooms.at("start"));
    // The room's own b, a and beep come first, then base's assets. Base's "a" is already queued
    // and is skipped, so only "data" is added.
    EXPECT_EQ(queued(), (std::vector<std::string>{"b", "a", "beep", "data"}));
    loader().loadRoomAssets(loader().rooms.at("level1"));
    // The second call appends to the queue rather than replacing it. From level1, "a" is already
    // queued, so only "c" is added.
    EXPECT_EQ(queued(), (std::vector<std::string>{"b", "a", "beep", "data", "c"}));
}

TEST_F(LoaderTest, RoomChangeCountsLoadedAssetsAsDummiesAndUnloadsWhatTheNewRoomLacks) {
    int startDone = 0, levelDone = 0;
    loadRoom("start", startDone);
    EXPECT_EQ(startDone, 1);
    EXPECT_EQ(loader().getLoadPercentage(), 100);
    EXPECT_EQ(loader().getAvailableImages(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(loader().getAvailableSounds(), (std::vector<std::string>{"beep"}));
    // The start-up load did not clean up, so the first room keeps "project.quarn".
    EXPECT_EQ(loader().getAvailableBlobs(), (std::vector<std::string>{"data", "project.quarn"}));
    EXPECT_TRUE(loader().enqueued.empty());

    const auto imageA = loader().getImage("a");
    // The cast reaches the backend texture. Keeping this reference shows what the later unload
    // does to an object that is still held.
    const auto imageB = std::dynamic_pointer_cast<quarn::backend::Image>(loader().getImage("b"));
    const auto data = loader().getBlob("data");
    ASSERT_TRUE(imageA && imageB && data);
    EXPECT_EQ(imageA->get_width(), 3);
    EXPECT_EQ(imageA->get_height(), 5);

    loadRoom("level1", levelDone);
    EXPECT_EQ(levelDone, 1);
    // Level1 needs "a" and "c". "a" is already loaded but is still counted, as a dummy, so the
    // count is 2 and the percentage reaches 100.
    EXPECT_EQ(loader().loadcount, 2);
    EXPECT_EQ(loader().getLoadPercentage(), 100);
    EXPECT_EQ(loader().getImage("a"), imageA) << "a loaded asset is kept, not loaded again";
    EXPECT_EQ(loader().getAvailableImages(), (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(loader().getAvailableSounds().empty());
    EXPECT_TRUE(loader().getAvailableBlobs().empty());
    // What was dropped is unloaded for whoever still holds it.
    EXPECT_EQ(imageB->getTexture(), nullptr);
    EXPECT_EQ(data->bytes, nullptr);
    // The earlier room's completion does not fire a second time on the next room change.
    EXPECT_EQ(startDone, 1);
}

TEST_F(LoaderTest, RoomWithNoAssetsAfterACleanupCompletesAtOnce) {
    int done = 0;
    loadRoom("start", done);
    loadRoom("empty", done);
    // Both completions are counted. The empty room finishes with zero files, and zero files reads
    // as 100 percent.
    EXPECT_EQ(done, 2);
    EXPECT_EQ(loader().getLoadPercentage(), 100);
    EXPECT_TRUE(loader().getAvailableImages().empty());
}

TEST_F(LoaderTest, OrphanRoomLoadsItsOwnAssetsOnly) {
    int done = 0;
    // The placeholder parent contributes nothing, so only the orphan's own "c" is loaded.
    loadRoom("orphan", done);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(loader().getAvailableImages(), (std::vector<std::string>{"c"}));
}

TEST_F(LoaderTest, RoomLoadedFromACompletionKeepsItsAssets) {
    int levelDone = 0;
    // The level1 load is started from inside the start room's completion and has finished by the
    // time the outer call returns.
    loader().loadRoom("start", [&] { loadRoom("level1", levelDone); });
    EXPECT_EQ(levelDone, 1);
    // The finishing load must not clean up after the one its completion started.
    for (const char* name : {"a", "c"}) {
        auto image = std::dynamic_pointer_cast<quarn::backend::Image>(loader().getImage(name));
        ASSERT_TRUE(image) << name;
        EXPECT_NE(image->getTexture(), nullptr) << name;
    }
    // The next room change trims as usual.
    int done = 0;
    loadRoom("level1", done);
    EXPECT_EQ(loader().getAvailableImages(), (std::vector<std::string>{"a", "c"}));
}

// The percentage is finished files over total files, truncated. For 3 files with 2 done that is
// 66, not 67. A count of zero or less gives 100.
TEST_F(LoaderTest, LoadPercentageCountsFinishedFilesTruncated) {
    struct Case {
        int files;
        int finished;
        int percent;
    };
    const std::vector<Case> cases = {{4, 0, 0},   {4, 1, 25},  {3, 1, 33},  {3, 2, 66},
                                     {3, 3, 100}, {0, 0, 100}, {-2, 0, 100}};
    for (const Case& c : cases) {
        // Cleared before every case so each case begins with no completion set.
        loader().loadFinished = nullptr;
        loader().loadStarted(c.files);
        // Each dummy file counts as one finished file towards the percentage.
        for (int i = 0; i < c.finished; ++i) loader().loadDummyFile();
        EXPECT_EQ(loader().getLoadPercentage(), c.percent) << c.files << " files, " << c.finished;
    }
}

TEST_F(LoaderTest, MissingImagesAndSoundsAreTracedAndYieldNone) {
    struct Case {
        const char* what;
        std::function<bool()> fetchIsNone;
        std::string trace;  // empty: no output at all
    };
    const std::vector<Case> cases = {
        {"image", [] { return !loader().getImage("nope"); }, ": Could not find image nope.\n"},
        {"sound", [] { return !loader().getSound("nope"); }, ": Sound 'nope' not found\n"},
        {"empty image name", [] { return !loader().getImage(""); }, ""},
        {"empty sound name", [] { return !loader().getSound(""); }, ""},
        {"blob", [] { return !loader().getBlob("nope"); }, ""},
        {"music", [] { return !loader().getMusic("nope"); }, ""},
    };
    // Stdout is captured around each fetch on its own, so each case's trace is checked separately.
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        const bool none = c.fetchIsNone();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(none) << c.what;
        if (c.trace.empty()) {
            EXPECT_EQ(out, "") << c.what;
        } else {
            // One line: "<source file>:<line>: <message>".
            EXPECT_EQ(out.rfind("Loader.cpp:", 0), 0u) << out;
            // This guard keeps the substr below from being asked for more characters than were
            // printed.
            ASSERT_GE(out.size(), c.trace.size()) << out;
            EXPECT_EQ(out.substr(out.size() - c.trace.size()), c.trace) << c.what;
            EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        }
    }
    // After a room change the image of the previous room is missing in the same way.
    int done = 0;
    loadRoom("start", done);
    // Moving to level1 drops "b", so fetching it afterwards prints the same trace as an image that
    // never existed.
    loadRoom("level1", done);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(loader().getImage("b"));
    EXPECT_NE(testing::internal::GetCapturedStdout().find(": Could not find image b.\n"),
              std::string::npos);
}

}  // namespace
