// A game's online highscore list: the top ten fetched from a highscore web service and scores
// submitted to it, over HTTP GET. Requests never block a frame: they advance in a frame task and
// their replies arrive on the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "quarn/Score.h"
#include "quarn/backend/HttpGet.h"

namespace quarn {

class HighscoreList {
public:
    // No service is configured by default: this address never resolves, so requests fail
    // quietly with one trace line until a game names its own service.
    static constexpr const char* defaultServiceUrl = "http://highscores.invalid";

    explicit HighscoreList(std::string name, std::string serviceUrl = defaultServiceUrl);
    virtual ~HighscoreList();
    HighscoreList(const HighscoreList&) = delete;
    HighscoreList& operator=(const HighscoreList&) = delete;

    virtual void addScore(const std::string& player, int32_t score);
    virtual std::vector<std::shared_ptr<Score>>& getScores();
    virtual void updateScores();
    virtual void init(std::vector<std::shared_ptr<Score>> newScores);

    // Advances pending requests; the list's frame task calls it every frame while any is open.
    void poll();
    bool idle() const { return http.idle(); }

    // The scores of a "/getscores" reply body, at most the top ten, in reply order; a reply
    // that is not a JSON array of objects with a string "name" and an integer "score" throws
    // std::runtime_error saying what is wrong.
    static std::vector<std::shared_ptr<Score>> parseScores(const std::string& body);

private:
    using Params = std::vector<std::pair<std::string, std::string>>;
    void request(const std::string& path, const Params& params,
                 std::function<void(const std::string& body)> onSuccess);
    void receiveScores(const std::string& body);

    std::string name;
    std::vector<std::shared_ptr<Score>> scores;
    std::string serviceUrl;
    backend::HttpGet http;
    int32_t pollTask = 0;
};

}  // namespace quarn
