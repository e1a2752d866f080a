#pragma once

#include "engine/core/AsyncOperation.h"
#include "engine/platform/HttpPicture.h"

#include <string>

namespace engine {

enum class HttpKind { Text, Picture };

// One GET, awaited with wait::done. It ends succeeded, with the whole body
// of a 200 answer (a decoded picture for HttpKind::Picture), or failed, with
// a message naming the address and the reason; a failed request holds no
// data, so an error page or a cut-off body never reaches its user.
class HttpRequest : public AsyncOperation {
public:
    HttpRequest(std::string url, HttpKind kind) : m_url(std::move(url)), m_kind(kind) {}

    const std::string& url() const { return m_url; }
    HttpKind kind() const { return m_kind; }
    bool isDone() const override { return m_done; }
    bool succeeded() const { return m_done && m_error.empty(); }
    // The last answer's status; 0 when none came.
    int status() const { return m_status; }
    const std::string& error() const { return m_error; }
    const std::string& text() const { return m_text; }
    const HttpPicture& picture() const { return m_picture; }

    // Gives back the data and stops the transfer if it still runs; the
    // request then reads done and failed.
    void release();
    bool released() const { return m_released; }

    void succeed(int status, std::string text, HttpPicture picture);
    void fail(int status, std::string reason);

private:
    std::string m_url;
    HttpKind m_kind;
    bool m_done = false;
    bool m_released = false;
    int m_status = 0;
    std::string m_error;
    std::string m_text;
    HttpPicture m_picture;
};

} // namespace engine
