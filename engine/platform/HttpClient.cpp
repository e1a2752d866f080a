/*
 * Downloads text and pictures over libcurl without blocking, one Transfer per request and one easy
 * handle per hop. get() checks the address and starts the first hop; poll() then drives all hops
 * and hands each ended one to hopEnded, which fails the request, starts the next hop of a
 * redirect, or passes the body to finishBody. Transfers hold their request weakly, so the caller's
 * pointer decides whether the download goes on. A transfer leaves the list only at the end of
 * poll(), once it is marked finished.
 */
#include "engine/platform/HttpClient.h"

#include "engine/platform/HttpAddress.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <mutex>
#include <stdexcept>

namespace engine {
namespace {

using SteadyClock = std::chrono::steady_clock;

CURLM* multiOf(void* handle) { return static_cast<CURLM*>(handle); }

// If the initialisation throws, call_once leaves the flag unset, so the next client to be
// constructed tries again.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw std::runtime_error("libcurl could not be initialised");
    });
}

// Rounds to one decimal and trims trailing zeros, then a bare point: 10.0 goes from "10.000000"
// through "10." to "10 s", and 0.25 becomes "0.3 s".
std::string seconds(double value) {
    const double tenths = std::round(value * 10.0) / 10.0;
    std::string text = std::to_string(tenths);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text + " s";
}

bool isRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

// libcurl keeps raw pointers to this object and to its errorText while a hop runs, so it must not
// move in memory. That is why the client's list holds it by unique_ptr: growing the vector moves
// only the pointers.
struct HttpClient::Transfer {
    std::weak_ptr<HttpRequest> request;
    HttpKind kind = HttpKind::Text;
    HttpAddress address;
    CURL* easy = nullptr;
    std::string body;
    std::size_t cap = 0;
    bool overCap = false;
    bool finished = false;
    int redirects = 0;
    SteadyClock::time_point deadline;
    std::array<char, CURL_ERROR_SIZE> errorText{};
};

namespace {

// Taking fewer bytes than offered makes libcurl stop the transfer.
std::size_t receiveBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<HttpClient::Transfer*>(user);
    const std::size_t bytes = size * count;
    // A body of exactly cap bytes is accepted. With a cap of 262144 and 262000 bytes held, a chunk
    // of 144 fits and one of 145 stops the transfer. The flag lets hopEnded tell this stop from
    // other write errors.
    if (transfer.body.size() + bytes > transfer.cap) {
        transfer.overCap = true;
        return 0;
    }
    transfer.body.append(data, bytes);
    return bytes;
}

} // namespace

HttpClient::HttpClient() {
    initialiseCurlOnce();
    m_multi = curl_multi_init();
    if (!m_multi) throw std::runtime_error("libcurl could not make a transfer set");
}

HttpClient::~HttpClient() {
    // Each easy handle has to leave the multi handle and be freed before the multi handle itself
    // is cleaned up.
    for (const std::unique_ptr<Transfer>& transfer : m_transfers) endHop(*transfer);
    curl_multi_cleanup(multiOf(m_multi));
}

// The result is never null. A refused address, or a first hop that cannot start, gives a request
// that is already failed, and no transfer is kept for it.
std::shared_ptr<HttpRequest> HttpClient::get(std::string_view url, HttpKind kind) {
    auto request = std::make_shared<HttpRequest>(std::string(url), kind);
    HttpAddress address = checkHttpAddress(url);
    if (!address.ok()) {
        request->fail(0, "refused: " + address.error);
        return request;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->kind = kind;
    transfer->address = std::move(address);
    transfer->cap = kind == HttpKind::Text ? limits.maxTextBytes : limits.maxPictureBytes;
    // The deadline is fixed once here and shared by all hops. A zero or negative timeout is raised
    // to one millisecond.
    transfer->deadline =
        SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                 std::chrono::duration<double>(std::max(limits.timeoutSeconds, 0.001)));
    if (startHop(*transfer)) m_transfers.push_back(std::move(transfer));
    return request;
}

// The write callback refuses the byte that would pass the cap, which stops
// the transfer; the declared length, when the server sends one, is refused
// before any body arrives.
bool HttpClient::startHop(Transfer& transfer) {
    std::shared_ptr<HttpRequest> request = transfer.request.lock();
    // A redirect reuses the Transfer, so the body and error text of the previous hop are cleared
    // first.
    transfer.body.clear();
    transfer.errorText.fill('\0');
    transfer.easy = curl_easy_init();
    if (!transfer.easy) {
        if (request) request->fail(0, "failed: libcurl could not make a transfer");
        return false;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(transfer.deadline - SteadyClock::now());
    // Each hop gets only the time that remains: with a 10 s limit and 4 s spent, the next hop has
    // about 6000 ms. The floor of 1 matters because libcurl reads 0 as no timeout at all.
    const long leftMs = std::max<long>(1, static_cast<long>(left.count()));
    CURL* easy = transfer.easy;
    curl_easy_setopt(easy, CURLOPT_URL, transfer.address.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // libcurl must not follow redirects by itself, since hopEnded has to check each target before
    // it is fetched.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Loopback requests go direct even when the environment configures a proxy.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,::1");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Veradell/" VERADELL_VERSION);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, leftMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, leftMs);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.cap));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText.data());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, receiveBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    // Lets poll() get from a finished easy handle back to its Transfer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    if (curl_multi_add_handle(multiOf(m_multi), easy) != CURLM_OK) {
        endHop(transfer);
        if (request) request->fail(0, "failed: libcurl could not start the transfer");
        return false;
    }
    return true;
}

void HttpClient::endHop(Transfer& transfer) {
    // The null check makes a repeated call harmless, as when poll() has ended a hop and the
    // destructor later visits the same transfer.
    if (!transfer.easy) return;
    curl_multi_remove_handle(multiOf(m_multi), transfer.easy);
    curl_easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
}

void HttpClient::poll() {
    // Abandoned and released requests are dropped before libcurl runs, so no more data is received
    // for them. They are only marked here, because erasing would disturb the loop.
    for (const std::unique_ptr<Transfer>& transfer : m_transfers) {
        std::shared_ptr<HttpRequest> request = transfer->request.lock();
        if (request && !request->released()) continue;
        endHop(*transfer);
        transfer->finished = true;
    }
    int running = 0;
    curl_multi_perform(multiOf(m_multi), &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multiOf(m_multi), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        // The result is passed by value because hopEnded removes the easy handle, which
        // invalidates the message. A redirect hop added during this loop makes its first progress
        // at the next poll.
        if (transfer) hopEnded(*transfer, message->data.result);
    }
    std::erase_if(m_transfers, [](const std::unique_ptr<Transfer>& transfer) { return transfer->finished; });
}

// Settles the request or starts the next hop. Everything needed from the easy handle is read
// before endHop frees it.
void HttpClient::hopEnded(Transfer& transfer, int result) {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    const char* location = nullptr;
    curl_easy_getinfo(transfer.easy, CURLINFO_REDIRECT_URL, &location);
    // The redirect address lives in memory owned by the easy handle, so it is copied before the
    // handle goes.
    const std::string next = location ? location : "";
    const std::string curlError = transfer.errorText.data();
    endHop(transfer);
    // Finished is the default outcome; only a redirect whose next hop starts sets it back to
    // false.
    transfer.finished = true;

    std::shared_ptr<HttpRequest> request = transfer.request.lock();
    if (!request) return;
    const int code = static_cast<int>(status);
    const auto curlResult = static_cast<CURLcode>(result);
    // The cap is tested first because a stop by receiveBody reaches this point as a general write
    // error, which the later branch would report less clearly.
    if (transfer.overCap || curlResult == CURLE_FILESIZE_EXCEEDED) {
        request->fail(code, "sent more than the " + std::to_string(transfer.cap) + " bytes allowed");
    } else if (curlResult == CURLE_OPERATION_TIMEDOUT) {
        request->fail(code, "timed out after " + seconds(limits.timeoutSeconds));
    } else if (curlResult != CURLE_OK) {
        request->fail(code, "failed: " + (curlError.empty() ? std::string(curl_easy_strerror(curlResult)) : curlError));
    } else if (isRedirect(status) && !next.empty()) {
        // With maxRedirects at 3, three redirects are followed and the fourth fails the request. A
        // redirect status without a target address skips this branch and is reported as a status
        // other than 200.
        if (transfer.redirects >= limits.maxRedirects) {
            request->fail(code, "was redirected more than " + std::to_string(limits.maxRedirects) + " times");
            return;
        }
        HttpAddress address = checkHttpRedirect(transfer.address, next);
        if (!address.ok()) {
            request->fail(code, "refused: " + address.error);
            return;
        }
        ++transfer.redirects;
        // The new address must be stored before startHop reads it, and it is also what a further
        // redirect is compared with. If the hop cannot start, startHop has already failed the
        // request.
        transfer.address = std::move(address);
        transfer.finished = !startHop(transfer);
    } else if (status != 200) {
        request->fail(code, "answered status " + std::to_string(status));
    } else {
        finishBody(transfer, *request, code);
    }
}

void HttpClient::finishBody(Transfer& transfer, HttpRequest& request, int status) {
    if (transfer.kind == HttpKind::Text) {
        request.succeed(status, std::move(transfer.body), {});
        return;
    }
    HttpPictureResult decoded = decodeHttpPicture(transfer.body, limits.maxPictureSide);
    // The decoded pixels are a separate copy, so the downloaded bytes can be dropped before the
    // request is settled.
    transfer.body = std::string();
    if (!decoded.error.empty())
        request.fail(status, "answered data that " + decoded.error);
    else
        request.succeed(status, {}, std::move(decoded.picture));
}

} // namespace engine
