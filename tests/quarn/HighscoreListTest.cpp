// The highscore client against a real HTTP server on 127.0.0.1 (highscore_server.py).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>

#include "quarn/HighscoreList.h"
#include "quarn/Scheduler.h"

namespace {

using quarn::HighscoreList;

// Runs highscore_server.py as a child process. The child's standard output is piped back, and its
// first line gives the port. The server appends each request it sees as one JSON line to a log
// file in the temporary directory, named with this process's id.
class HighscoreServer {
public:
    HighscoreServer() {
        log = std::filesystem::temp_directory_path() /
              ("vanto-highscores-" + std::to_string(getpid()) + ".log");
        // Clears any log left by an earlier run that had the same process id.
        std::filesystem::remove(log);
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe failed");
        pid = fork();
        if (pid == 0) {
            // The child points its standard output at the pipe before exec, so the script's port
            // line reaches the parent.
            dup2(out[1], 1);
            close(out[0]);
            std::string script = VANTO_SOURCE_DIR "/tests/quarn/highscore_server.py";
            execlp("python3", "python3", script.c_str(), log.c_str(), nullptr);
            // Reached only if exec failed. _exit skips the atexit handlers and stdio flushing that
            // the child inherited from the parent.
            _exit(127);
        }
        // The parent closes its write end, so fgets sees end-of-file if the child dies without
        // printing and the constructor throws instead of hanging.
        close(out[1]);
        FILE* in = fdopen(out[0], "r");
        char line[32] = {};
        if (fgets(line, sizeof line, in) == nullptr) throw std::runtime_error("no server port");
        fclose(in);
        // stoi reads the leading digits and ignores the trailing newline.
        url = "http://127.0.0.1:" + std::to_string(std::stoi(line));
    }
    ~HighscoreServer() {
        kill(pid, SIGTERM);
        // Reaping the child after SIGTERM keeps it from outliving the suite as a zombie.
        waitpid(pid, nullptr, 0);
        std::filesystem::remove(log);
    }

    // Every request the server saw so far, oldest first.
    std::vector<nlohmann::json> requests() const {
        std::vector<nlohmann::json> seen;
        std::ifstream in(log);
        // Each line is its own JSON document with a "path" string and "params" as a list of
        // name-value pairs in request order.
        for (std::string line; std::getline(in, line);) seen.push_back(nlohmann::json::parse(line));
        return seen;
    }

    std::string url;

private:
    std::filesystem::path log;
    pid_t pid = 0;
};

class HighscoreListTest : public testing::Test {
protected:
    // One server serves the whole suite. SetUp reinitialises the Scheduler before each test, and
    // the frame-task test relies on that to see only the task its own list adds.
    static void SetUpTestSuite() { server = new HighscoreServer(); }
    static void TearDownTestSuite() { delete server; }
    void SetUp() override { quarn::Scheduler::init(); }

    // Polls every 2 ms until the list has no open requests or 10 s pass. Because the ASSERT sits
    // in a helper, a failure returns only from settle, and the caller carries on.
    static void settle(HighscoreList& list) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!list.idle() && std::chrono::steady_clock::now() < deadline) {
            list.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(list.idle()) << "requests still open after 10 s";
    }

    static std::vector<std::pair<std::string, int>> entries(HighscoreList& list) {
        std::vector<std::pair<std::string, int>> result;
        for (const auto& score : list.getScores())
            result.emplace_back(score->getName(), score->getScore());
        return result;
    }

    static HighscoreServer* server;
};

HighscoreServer* HighscoreListTest::server = nullptr;

TEST_F(HighscoreListTest, FetchesTheTopTenOfItsGameAndKeepsTheFirstTen) {
    // Constructing the list starts its first fetch; no explicit call is made.
    HighscoreList list("ten", server->url);
    settle(list);
    auto seen = server->requests();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back()["path"], "/getscores");
    // The request asks for exactly 10 scores of the named game, sent as string parameters.
    EXPECT_EQ(seen.back()["params"], nlohmann::json::parse(R"([["game","ten"],["count","10"]])"));
    auto got = entries(list);
    ASSERT_EQ(got.size(), 10u);
    EXPECT_EQ(got.front(), std::make_pair(std::string("player 0"), 1000));
    EXPECT_EQ(got.back(), std::make_pair(std::string("player 9"), 991));
}

TEST_F(HighscoreListTest, AReplyReplacesScoresAddedLocally) {
    HighscoreList list("ten", server->url);
    settle(list);
    // At 5000, the local score outranks every fetched one and leads the list until the next reply.
    list.addScore("local", 5000);
    EXPECT_EQ(entries(list).front().first, "local");
    list.updateScores();
    settle(list);
    // The fetched reply replaces the whole list rather than merging with local entries.
    for (const auto& [name, score] : entries(list)) EXPECT_NE(name, "local");
    EXPECT_EQ(entries(list).size(), 10u);
}

TEST_F(HighscoreListTest, AddScoreSortsStablyAndSendsGameNameAndScore) {
    HighscoreList list("empty", server->url);
    settle(list);
    // Each addScore inserts into the list at once and sends its own request. The list orders by
    // score, highest first, and keeps equal scores in the order they were added, so "fifty"
    // precedes "second fifty".
    list.addScore("first", 70);
    list.addScore("low", 30);
    list.addScore("fifty", 50);
    list.addScore("second fifty", 50);
    std::vector<std::pair<std::string, int>> expected = {
        {"first", 70}, {"fifty", 50}, {"second fifty", 50}, {"low", 30}};
    EXPECT_EQ(entries(list), expected);
    settle(list);
    auto seen = server->requests();
    ASSERT_GE(seen.size(), 4u);
    // The four requests run side by side and may reach the server in any order.
    std::multiset<std::string> sent;
    // The four add requests are the last four logged, after the list's own initial fetch.
    // Comparing them as multisets ignores their arrival order.
    for (auto it = seen.end() - 4; it != seen.end(); ++it) {
        EXPECT_EQ((*it)["path"], "/addscore");
        sent.insert((*it)["params"].dump());
    }
    std::multiset<std::string> wanted;
    for (const auto& [name, score] : expected) {
        wanted.insert(
            nlohmann::json::array({nlohmann::json::array({"game", "empty"}),
                                   nlohmann::json::array({"name", name}),
                                   nlohmann::json::array({"score", std::to_string(score)})})
                .dump());
    }
    EXPECT_EQ(sent, wanted);
}

TEST_F(HighscoreListTest, NamesNeedingEncodingArriveIntact) {
    HighscoreList list("a game & more", server->url);
    settle(list);  // the list's own first request, so that the score is the last one sent
    // The name holds &, =, %, # and ?, which must be encoded to survive in a query. The score
    // travels as the decimal string "-7".
    list.addScore("Ann & Bob = 100% #1?", -7);
    settle(list);
    auto seen = server->requests();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.back()["params"],
              nlohmann::json::parse(
                  R"([["game","a game & more"],["name","Ann & Bob = 100% #1?"],["score","-7"]])"));
}

TEST_F(HighscoreListTest, AShortReplyBuildsTheListFromTheEntriesItHas) {
    HighscoreList list("short", server->url);
    settle(list);
    // The server answers the game "short" with three entries, fewer than the ten requested.
    EXPECT_EQ(entries(list).size(), 3u);
}

// Each failure leaves the list as it was and logs exactly one line.
TEST_F(HighscoreListTest, FailedRequestsLeaveTheListIntact) {
    struct Case {
        const char* what;
        std::string game;
        std::string url;
    };
    // Each game name makes the server answer badly in its own way. The last case points at a port
    // on the local machine where no server listens.
    const Case cases[] = {
        {"body not JSON", "garbage", server->url},
        {"JSON object, not an array", "object", server->url},
        {"entry without a score", "noscore", server->url},
        {"HTTP error", "error", server->url},
        {"reply announcing 50 MB", "huge", server->url},
        {"reply without an end", "endless", server->url},
        {"no server", "ten", "http://127.0.0.1:1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HighscoreList list(c.game, c.url);
        // Seeding the list before the request fails shows whether the failure leaves its entries
        // untouched.
        list.init({std::make_shared<quarn::Score>("kept", 42)});
        testing::internal::CaptureStdout();
        settle(list);
        std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(entries(list), (std::vector<std::pair<std::string, int>>{{"kept", 42}}));
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
        EXPECT_NE(output.find("highscores"), std::string::npos) << output;
    }
}

// Nothing waits on the network: the list's frame task advances its requests each frame and
// ends once they are answered.
TEST_F(HighscoreListTest, AFrameTaskDeliversTheReplyAndEndsItself) {
    HighscoreList list("short", server->url);
    // Constructing the list queued exactly one frame task. Calling task() directly plays the part
    // of the frame loop: it returns true while requests remain open and false once it is done.
    ASSERT_EQ(quarn::Scheduler::frameTasks.size(), 1u);
    auto task = quarn::Scheduler::frameTasks.front();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool more = true;
    while (more && std::chrono::steady_clock::now() < deadline) {
        more = task->task();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(more);
    EXPECT_EQ(entries(list).size(), 3u);
}

}  // namespace

namespace {

// Replies that are no list of scores are refused whole; a score beyond 32 bits is no score,
// not a wrapped-around one.
TEST(HighscoreReply, OnlyAnArrayOfNamedWholeScoresIsTaken) {
    // parseScores throws runtime_error for a refused body, so taken keeps -1 in that case.
    struct Case {
        const char* body;
        int taken;  // -1: refused
    };
    // 2147483648 is one past the largest 32-bit int and -2147483649 one below the smallest, so
    // both are refused, while -2147483648 itself is taken. 18446744073709551615 is the largest
    // unsigned 64-bit value. The last body lacks its closing bracket.
    const Case cases[] = {
        {R"([{"name":"ann","score":70},{"name":"bo","score":-30}])", 2},
        {R"([])", 0},
        {R"({"name":"ann","score":70})", -1},
        {R"([{"name":"ann","score":70},{"name":"bo"}])", -1},
        {R"([{"name":"ann","score":7.5}])", -1},
        {R"([{"name":1,"score":7}])", -1},
        {R"([{"name":"ann","score":2147483648}])", -1},
        {R"([{"name":"ann","score":18446744073709551615}])", -1},
        {R"([{"name":"ann","score":-2147483649}])", -1},
        {R"([{"name":"ann","score":-2147483648}])", 1},
        {"[{\"name\":\"ann\",\"score\":7}", -1},
    };
    for (const Case& c : cases) {
        int taken = -1;
        try {
            taken = static_cast<int>(quarn::HighscoreList::parseScores(c.body).size());
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(taken, c.taken) << c.body;
    }
}

}  // namespace
