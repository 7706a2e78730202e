// Non-blocking HTTP GET requests over libcurl's multi interface. Transfers advance only inside
// poll(), which the owner calls once per frame on the main thread, so replies are delivered on
// the main thread and never block a frame.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quarn::backend {

class HttpGet {
public:
    // ok is false for a failed transfer or an HTTP status other than 2xx; error then says why.
    struct Reply {
        bool ok = false;
        long status = 0;
        std::string body;
        std::string error;
    };
    using Callback = std::function<void(const Reply&)>;

    HttpGet();
    ~HttpGet();
    HttpGet(const HttpGet&) = delete;
    HttpGet& operator=(const HttpGet&) = delete;

    // base + path + "?" + the URL-encoded parameters, in the order given.
    static std::string url(const std::string& base, const std::string& path,
                           const std::vector<std::pair<std::string, std::string>>& params);

    void get(const std::string& url, Callback done);
    // Advances every transfer without waiting and runs the callbacks of those that finished.
    void poll();
    bool idle() const { return transfers.empty(); }

    static constexpr long timeoutMilliseconds = 5000;
    // Ten scores take a few hundred bytes; a longer reply is refused, not kept.
    static constexpr std::size_t maxReplyBytes = 64 * 1024;

    struct Transfer;

private:
    void* multi;
    std::map<void*, std::unique_ptr<Transfer>> transfers;
};

}  // namespace quarn::backend
