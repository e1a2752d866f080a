/*
 * Settles a request exactly once: the first succeed or fail wins and later calls change nothing.
 * Releasing an unfinished request therefore fails it first, so a late answer cannot put data back.
 */
#include "engine/platform/HttpRequest.h"

namespace engine {

void HttpRequest::release() {
    if (!m_done) fail(m_status, "was released before it finished");
    m_released = true;
    m_text = std::string();
    m_picture = HttpPicture();
}

void HttpRequest::succeed(int status, std::string text, HttpPicture picture) {
    if (m_done) return;
    m_done = true;
    m_status = status;
    m_text = std::move(text);
    m_picture = std::move(picture);
}

void HttpRequest::fail(int status, std::string reason) {
    if (m_done) return;
    m_done = true;
    m_status = status;
    m_error = "GET \"" + m_url + "\" " + reason;
}

} // namespace engine
