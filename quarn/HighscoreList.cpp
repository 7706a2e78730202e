/*
 * Keeps a local list of scores, highest first, and talks to the service through one HttpGet.
 * request builds the address, attaches a reply handler and makes sure a frame task polls until no
 * request is open; that task clears pollTask and reports false once idle. The constructor fetches
 * the top scores at once, and a fetched reply replaces the list only when parseScores accepts it.
 */
#include "quarn/HighscoreList.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "quarn/Scheduler.h"
#include "quarn/Trace.h"

namespace quarn {

namespace {
constexpr size_t topCount = 10;
}

HighscoreList::HighscoreList(std::string name_, std::string serviceUrl_)
    : name(std::move(name_)), serviceUrl(std::move(serviceUrl_)) {
    // The fetch starts during construction, so the list is empty until the reply arrives.
    updateScores();
}

HighscoreList::~HighscoreList() {
    // Removes the polling task, whose lambda holds this, so it cannot run after the list is gone.
    if (pollTask != 0) Scheduler::removeFrameTask(pollTask);
}

void HighscoreList::addScore(const std::string& player, int32_t score) {
    scores.push_back(std::make_shared<Score>(player, score));
    // Stable sort, highest first: a new score equal to an existing one lands after it.
    std::stable_sort(scores.begin(), scores.end(),
                     [](const auto& a, const auto& b) { return a->getScore() > b->getScore(); });
    // The submission's reply is ignored; the local list already holds the score.
    request("/addscore", {{"game", name}, {"name", player}, {"score", std::to_string(score)}},
            [](const std::string&) {});
}

std::vector<std::shared_ptr<Score>>& HighscoreList::getScores() {
    return scores;
}

void HighscoreList::updateScores() {
    request("/getscores", {{"game", name}, {"count", std::to_string(topCount)}},
            [this](const std::string& body) { receiveScores(body); });
}

void HighscoreList::init(std::vector<std::shared_ptr<Score>> newScores) {
    scores = std::move(newScores);
}

void HighscoreList::poll() {
    http.poll();
}

void HighscoreList::request(const std::string& path, const Params& params,
                            std::function<void(const std::string& body)> onSuccess) {
    // address is captured by value in the handler, so a failure trace can name it after this call
    // returns.
    std::string address = backend::HttpGet::url(serviceUrl, path, params);
    http.get(address, [address, onSuccess](const backend::HttpGet::Reply& reply) {
        if (reply.ok) {
            onSuccess(reply.body);
        } else {
            QUARN_TRACE("highscores: " + address + " failed: " + reply.error);
        }
    });
    // pollTask 0 means no task is running; while one runs, further requests reuse it.
    if (pollTask == 0) {
        pollTask = Scheduler::addBreakableFrameTask(
            [this] {
                poll();
                // Keeping the task while requests are open; once idle it clears pollTask so the
                // next request adds a new one.
                if (!http.idle()) return true;
                pollTask = 0;
                return false;
            },
            0);
    }
}

std::vector<std::shared_ptr<Score>> HighscoreList::parseScores(const std::string& body) {
    // Parsing without exceptions yields a discarded value on bad JSON, which is no array and so
    // throws below.
    nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
    if (!reply.is_array()) throw std::runtime_error("reply is not a JSON array");
    std::vector<std::shared_ptr<Score>> fetched;
    for (const auto& entry : reply) {
        // Entries past the tenth are not checked; with twelve entries, a bad eleventh does not
        // make the reply fail.
        if (fetched.size() == topCount) break;
        // The unsigned check comes first because a value such as 3000000000 stored unsigned would
        // wrap when read as int64_t; -5 passes every check.
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
            !entry.contains("score") || !entry["score"].is_number_integer() ||
            (entry["score"].is_number_unsigned() && entry["score"].get<uint64_t>() > INT32_MAX) ||
            entry["score"].get<int64_t>() < INT32_MIN ||
            entry["score"].get<int64_t>() > INT32_MAX) {
            throw std::runtime_error("reply entry without a string \"name\" and integer \"score\"");
        }
        fetched.push_back(std::make_shared<Score>(entry["name"].get<std::string>(),
                                                  entry["score"].get<int32_t>()));
    }
    return fetched;
}

// A reply that is not a JSON array of objects with a string "name" and an integer "score"
// leaves the list as it was.
void HighscoreList::receiveScores(const std::string& body) {
    try {
        // parseScores throws before the assignment, so a bad reply leaves scores unchanged.
        scores = parseScores(body);
    } catch (const std::runtime_error& error) {
        QUARN_TRACE(std::string("highscores: ") + error.what());
    }
}

}  // namespace quarn
