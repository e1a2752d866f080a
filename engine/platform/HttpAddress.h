#pragma once

#include <string>
#include <string_view>

namespace engine {

// An address the HTTP client may fetch: https anywhere, plain http only on
// the loopback address (127.0.0.1 or [::1]), so a local test server can
// answer without a certificate. `url` is the address as parsed, which is
// what gets fetched; `error` says why an address is refused.
struct HttpAddress {
    std::string url;
    bool secure = false;
    std::string error;

    bool ok() const { return error.empty(); }
};

HttpAddress checkHttpAddress(std::string_view url);

// The address a redirect leads to, refused where checkHttpAddress refuses it
// or where it would leave https for plain http.
HttpAddress checkHttpRedirect(const HttpAddress& from, std::string_view to);

} // namespace engine
