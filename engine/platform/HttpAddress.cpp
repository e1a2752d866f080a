/*
 * Parses an address with libcurl's URL parser and answers with either the parsed URL or a refusal
 * that carries only an error text. The redirect check runs the plain address check on the target
 * first, then compares the two secure flags. Refusals come back in the result, so callers test
 * ok() before using url.
 */
#include "engine/platform/HttpAddress.h"

#include <curl/curl.h>

#include <memory>

namespace engine {
namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

std::string part(CURLU* url, CURLUPart which) {
    char* value = nullptr;
    if (curl_url_get(url, which, &value, 0) != CURLUE_OK || !value) return {};
    // libcurl owns the returned string, so it is copied before curl_free gives it back.
    std::string copy = value;
    curl_free(value);
    return copy;
}

HttpAddress refused(std::string why) {
    HttpAddress address;
    address.error = std::move(why);
    return address;
}

} // namespace

HttpAddress checkHttpAddress(std::string_view url) {
    if (url.empty()) return refused("the address is empty");
    std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    if (!parsed) return refused("the address could not be parsed (out of memory)");
    const std::string text(url);
    if (curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
        return refused("the address is not valid");
    const std::string scheme = part(parsed.get(), CURLUPART_SCHEME);
    const std::string host = part(parsed.get(), CURLUPART_HOST);
    HttpAddress address;
    if (scheme == "https") {
        address.secure = true;
    } else if (scheme != "http") {
        return refused("the address is not https");
    } else if (host != "127.0.0.1" && host != "[::1]") {
        return refused("plain http is allowed only on the loopback address");
    }
    address.url = part(parsed.get(), CURLUPART_URL);
    if (address.url.empty()) return refused("the address could not be parsed");
    return address;
}

HttpAddress checkHttpRedirect(const HttpAddress& from, std::string_view to) {
    HttpAddress next = checkHttpAddress(to);
    const std::string redirect = "the redirect to \"" + std::string(to) + "\"";
    if (!next.ok()) return refused(redirect + " is refused: " + next.error);
    if (from.secure && !next.secure) return refused(redirect + " would leave https for plain http");
    return next;
}

} // namespace engine
