#pragma once

#include "engine/platform/HttpRequest.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

// What a download may take. Bodies are counted while they arrive, so a
// transfer that passes its cap stops there; the timeout covers the whole
// request, redirects included.
struct HttpLimits {
    std::size_t maxTextBytes = 256 * 1024;
    std::size_t maxPictureBytes = 4 * 1024 * 1024;
    int maxPictureSide = 2048;
    double timeoutSeconds = 10.0;
    int maxRedirects = 3;
};

// GET requests on libcurl's multi interface, with no threads of its own:
// poll() runs the transfers a step and finishes those that ended, so every
// request completes on the thread that polls (the main one, once a frame).
// Addresses pass checkHttpAddress and redirects checkHttpRedirect. A request
// whose last holder lets go of it, or that is released, stops its transfer
// at the next poll.
class HttpClient {
public:
    HttpLimits limits;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    std::shared_ptr<HttpRequest> get(std::string_view url, HttpKind kind);
    void poll();
    std::size_t transfersRunning() const { return m_transfers.size(); }

    struct Transfer;

private:
    bool startHop(Transfer& transfer);
    void hopEnded(Transfer& transfer, int result);
    void finishBody(Transfer& transfer, HttpRequest& request, int status);
    void endHop(Transfer& transfer);

    void* m_multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> m_transfers;
};

} // namespace engine
