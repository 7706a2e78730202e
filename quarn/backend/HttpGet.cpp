/*
 * Runs GET requests through one libcurl multi handle. get makes an easy handle per request, points
 * its body, error text and timeout into a heap-allocated Transfer, and files that Transfer in
 * transfers under the handle. poll drives every handle without waiting, then for each finished one
 * takes its Transfer out, builds a Reply and runs the callback. A Transfer never moves once made,
 * so the pointers libcurl holds into it stay valid until poll or the destructor cleans up the
 * handle.
 */
#include "quarn/backend/HttpGet.h"

#include <curl/curl.h>

#include <stdexcept>

namespace quarn::backend {

// One request's state, owned by transfers from get until poll finishes it; libcurl writes body and
// error through pointers that get hands it.
struct HttpGet::Transfer {
    CURL* easy = nullptr;
    std::string body;
    char error[CURL_ERROR_SIZE] = {};
    Callback done;
};

namespace {

// Returning the full size * count accepts every chunk; libcurl treats a smaller return as an error
// and aborts the transfer.
size_t collect(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// Percent-encodes every byte outside A-Z, a-z, 0-9 and "-_.~", one byte at a time: a space (0x20)
// becomes "%20", and each byte of a multi-byte UTF-8 character gets its own %XY.
std::string encode(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

HttpGet::HttpGet() {
    // The static runs curl_global_init once per process; if that failed, every later construction
    // throws as well.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    multi = initialised ? curl_multi_init() : nullptr;
    if (multi == nullptr) throw std::runtime_error("HttpGet: libcurl could not be initialised");
}

HttpGet::~HttpGet() {
    // Pending requests are detached and freed here, and their callbacks never run.
    for (auto& [easy, transfer] : transfers) {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
    }
    curl_multi_cleanup(multi);
}

std::string HttpGet::url(const std::string& base, const std::string& path,
                         const std::vector<std::pair<std::string, std::string>>& params) {
    std::string result = base + path;
    char separator = '?';
    for (const auto& [key, value] : params) {
        result += separator + encode(key) + "=" + encode(value);
        separator = '&';
    }
    return result;
}

void HttpGet::get(const std::string& address, Callback done) {
    auto transfer = std::make_unique<Transfer>();
    transfer->done = std::move(done);
    CURL* easy = curl_easy_init();
    // On this path the callback runs inside get, before it returns, and not from poll.
    if (easy == nullptr) {
        transfer->done(Reply{false, 0, "", "libcurl could not create a request"});
        return;
    }
    transfer->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
    // Points at the heap Transfer, which stays put when its unique_ptr moves into the map.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->body);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    // The limit covers the whole transfer, 5000 ms from start to end.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMilliseconds);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A URL with any other scheme fails, and its failure is reported through the callback.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_multi_add_handle(multi, easy);
    transfers[easy] = std::move(transfer);
}

void HttpGet::poll() {
    int running = 0;
    // Moves each transfer as far as it can go without blocking; running is not used further.
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        auto found = transfers.find(easy);
        // A handle missing from the map has no callback to run, so its message is ignored.
        if (found == transfers.end()) continue;
        std::unique_ptr<Transfer> transfer = std::move(found->second);
        transfers.erase(found);

        Reply reply;
        // status stays 0 when no response arrived, for example after a timeout.
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &reply.status);
        if (message->data.result != CURLE_OK) {
            // libcurl's own detailed message is preferred; the generic text for the result code
            // fills in when the buffer is empty.
            reply.error = transfer->error[0] != '\0' ? transfer->error
                                                     : curl_easy_strerror(message->data.result);
        } else if (reply.status < 200 || reply.status > 299) {
            // For example, a 404 gives "HTTP status 404", and the body is still passed on below.
            reply.error = "HTTP status " + std::to_string(reply.status);
        } else {
            reply.ok = true;
        }
        // The body goes to the callback whether the request succeeded or failed.
        reply.body = std::move(transfer->body);
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        // The callback may start new requests; it runs after this transfer is gone.
        transfer->done(reply);
    }
}

}  // namespace quarn::backend
