/*
 * Exercises HTTP downloads at three levels: the address rules as plain functions, picture decoding
 * on bytes in memory, and whole transfers against a server run by the test itself. The client
 * tests share a fixture that registers the routes, starts the server and steps the world until a
 * request reports done, so results are read only once they are settled. Many failing cases also
 * look for a fragment of the error text, which makes that wording part of the tested behaviour.
 * The example host names are only checked or refused, so no outside network is needed.
 */
#include "support/HttpTestServer.h"
#include "support/TestWorld.h"

#include "engine/platform/Http.h"
#include "engine/platform/HttpAddress.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpPicture.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <string>
#include <vector>

namespace veradell::test {
namespace {

// Every pixel comes out as (200, 0, 0, 255): the buffer starts zeroed, so only red and alpha are
// written. A 3 x 2 picture takes 24 bytes before encoding.
std::string httpClientTestPng(int width, int height) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4, 0);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = 200;
        pixels[i + 3] = 255;
    }
    std::string out;
    // The encoder passes its output to the callback together with the context pointer, here &out.
    // Appending keeps the result right however many calls it makes. The lambda captures nothing,
    // which is what lets it convert to a C function pointer. The last argument is the row stride
    // in bytes.
    stbi_write_png_to_func([](void* context, void* data,
                              int size) { static_cast<std::string*>(context)->append(static_cast<char*>(data), size); },
                           &out, width, height, 4, pixels.data(), width * 4);
    return out;
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.server.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello town", "text/plain");
        });
        // The whole body is set at once, so its length is known before sending. The chunked route
        // below announces no length, so there a cap can only work by counting what arrives.
        server.server.Get(R"(/bytes/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 'a'), "text/plain");
        });
        server.server.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const std::size_t total = std::stoul(req.matches[1]);
            // The provider is called again with the offset reached so far, after the handler has
            // returned, hence the copy of total. For 262145 bytes it sends sixteen pieces of 16384
            // and one of 1, and then calls done() to end the body.
            res.set_chunked_content_provider("text/plain", [total](std::size_t offset, httplib::DataSink& sink) {
                const std::size_t piece = std::min<std::size_t>(16 * 1024, total - offset);
                sink.write(std::string(piece, 'b').data(), piece);
                if (offset + piece == total) sink.done();
                return true;
            });
        });
        server.server.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            // A body goes with the error status so that the empty text the test expects means the
            // client dropped it.
            res.set_content("<h1>Server error page</h1>", "text/html");
        });
        server.server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            server.stall(5.0);
            res.set_content("late", "text/plain");
        });
        server.server.Get(R"(/hops/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            const int left = std::stoi(req.matches[1]);
            // /hops/N takes N + 1 redirects to reach the text: /hops/2 goes to /hops/1, /hops/0
            // and then /text, which makes three.
            res.set_redirect(left == 0 ? "/text" : "/hops/" + std::to_string(left - 1));
        });
        server.server.Get("/away", [](const httplib::Request&, httplib::Response& res) {
            // The first address is an allowed loopback one, so only a check of the redirect target
            // can refuse this.
            res.set_redirect("http://news.example/news.txt");
        });
        server.server.Get("/png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(httpClientTestPng(3, 2), "image/png");
        });
        server.server.Get("/fake.png", [](const httplib::Request&, httplib::Response& res) {
            // The declared type claims a PNG, so only a look at the bytes can tell that it is not
            // one.
            res.set_content("<html>not a picture</html>", "image/png");
        });
        server.server.Get("/huge.png", [](const httplib::Request&, httplib::Response& res) {
            // A valid 1 x 1 PNG padded to 4194305 bytes, one over the limit, so size is the reason
            // for failure and not the format.
            std::string body = httpClientTestPng(1, 1);
            body.resize(4 * 1024 * 1024 + 1, '\0');
            res.set_content(body, "image/png");
        });
        // Starting comes last, so no route is added while the server is already answering.
        server.start();
    }

    std::shared_ptr<HttpRequest> fetch(const std::string& path, HttpKind kind = HttpKind::Text) {
        std::shared_ptr<HttpRequest> request = http().get(server.url(path), kind);
        // EXPECT is used because ASSERT cannot return from a function with a result. If the wait
        // fails, the caller still gets the request, unfinished.
        EXPECT_TRUE(stepUntil(tw, [&] { return request->isDone(); })) << path;
        return request;
    }

    HttpClient& http() { return tw->service<HttpClient>(); }

    TestWorld tw;
    HttpTestServer server;
};

TEST(HttpAddressTest, httpsAnywherePlainHttpOnlyOnLoopback) {
    const struct {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://news.example/news.txt", true},
        {"http://127.0.0.1:8080/news.txt", true},
        {"http://[::1]/news.txt", true},
        {"http://news.example/news.txt", false},
        {"http://localhost/news.txt", false},
        {"http://127.0.0.1.news.example/news.txt", false},
        {"http://127.0.0.1@news.example/news.txt", false},
        {"ftp://news.example/news.txt", false},
        {"file:///etc/passwd", false},
        {"news.example/news.txt", false},
        {"https://news example/news.txt", false},
        {"", false},
    };
    for (const auto& entry : cases) {
        const HttpAddress address = checkHttpAddress(entry.url);
        EXPECT_EQ(address.ok(), entry.ok) << entry.url << ": " << address.error;
    }
}

TEST(HttpAddressTest, redirectsNeverLeaveHttps) {
    const HttpAddress secure = checkHttpAddress("https://news.example/a");
    const HttpAddress local = checkHttpAddress("http://127.0.0.1/a");
    EXPECT_TRUE(checkHttpRedirect(secure, "https://cdn.example/b").ok());
    EXPECT_TRUE(checkHttpRedirect(local, "https://cdn.example/b").ok());
    // This target would pass as a starting address. It fails here because the request began on
    // https.
    const HttpAddress down = checkHttpRedirect(secure, "http://127.0.0.1/b");
    EXPECT_FALSE(down.ok());
    EXPECT_NE(down.error.find("would leave https"), std::string::npos) << down.error;
    // Starting on loopback gives no extra rights: the target has to pass the address rules itself.
    EXPECT_FALSE(checkHttpRedirect(local, "http://news.example/b").ok());
}

TEST(HttpPictureTest, decodesOnlyCheckedPictures) {
    const HttpPictureResult png = decodeHttpPicture(httpClientTestPng(3, 2), 2048);
    ASSERT_TRUE(png.error.empty()) << png.error;
    EXPECT_EQ(png.picture.width, 3);
    EXPECT_EQ(png.picture.height, 2);
    // The size is asserted first because the next check indexes into the pixels.
    ASSERT_EQ(png.picture.rgba.size(), 3u * 2u * 4u);
    EXPECT_EQ(png.picture.rgba[0], 200);

    // The limit is inclusive and holds for each side on its own: 2048 passes, while 2049 fails as
    // a width and as a height.
    EXPECT_TRUE(decodeHttpPicture(httpClientTestPng(2048, 1), 2048).error.empty());
    EXPECT_NE(decodeHttpPicture(httpClientTestPng(2049, 1), 2048).error.find("2049 x 1"), std::string::npos);
    EXPECT_NE(decodeHttpPicture(httpClientTestPng(1, 2049), 2048).error.find("1 x 2049"), std::string::npos);

    EXPECT_NE(decodeHttpPicture("GIF89a......", 2048).error.find("not a PNG or JPEG"), std::string::npos);
    EXPECT_FALSE(decodeHttpPicture("", 2048).error.empty());
    // Forty bytes keep the 8-byte signature and the 25-byte IHDR chunk, so the dimensions can
    // still be read, but the picture data is cut off. The failure therefore has to come from
    // decoding, not from the size check.
    const std::string cut = httpClientTestPng(16, 16).substr(0, 40);
    EXPECT_FALSE(decodeHttpPicture(cut, 2048).error.empty());
}

TEST_F(HttpClientTest, aTextArrivesWhole) {
    auto request = fetch("/text");
    ASSERT_TRUE(request->succeeded()) << request->error();
    EXPECT_EQ(request->status(), 200);
    EXPECT_EQ(request->text(), "hello town");
    EXPECT_EQ(http().transfersRunning(), 0u);
}

TEST_F(HttpClientTest, aTextIsCappedWhileItArrives) {
    // The cap follows the default limits, but the error text checked below spells out 262144, so a
    // change of the default needs a change there too.
    const std::size_t cap = HttpLimits{}.maxTextBytes;
    const struct {
        std::string path;
        bool ok;
    } cases[] = {
        {"/bytes/" + std::to_string(cap), true},
        {"/bytes/" + std::to_string(cap + 1), false},
        {"/chunked/" + std::to_string(cap), true},
        {"/chunked/" + std::to_string(cap + 1), false},
    };
    for (const auto& entry : cases) {
        auto request = fetch(entry.path);
        EXPECT_EQ(request->succeeded(), entry.ok) << entry.path << ": " << request->error();
        if (entry.ok) {
            EXPECT_EQ(request->text().size(), cap) << entry.path;
        } else {
            // Bytes received before the cap was hit must not be left behind as partial text.
            EXPECT_TRUE(request->text().empty()) << entry.path;
            EXPECT_NE(request->error().find("more than the 262144 bytes allowed"), std::string::npos)
                << request->error();
        }
    }
}

TEST_F(HttpClientTest, anErrorStatusGivesNoBody) {
    // 204 is in the success range of HTTP and still counts as a failure here, so a rule that
    // accepts any 2xx status would break this test.
    for (int status : {404, 500, 204}) {
        auto request = fetch("/status/" + std::to_string(status));
        EXPECT_FALSE(request->succeeded()) << status;
        EXPECT_EQ(request->status(), status);
        EXPECT_TRUE(request->text().empty()) << status;
        EXPECT_NE(request->error().find("answered status " + std::to_string(status)), std::string::npos)
            << request->error();
    }
}

TEST_F(HttpClientTest, aSlowServerTimesOut) {
    // Must be set before the fetch. Each test gets its own fixture and world, so the short limit
    // does not carry over.
    http().limits.timeoutSeconds = 0.3;
    auto request = fetch("/slow");
    EXPECT_FALSE(request->succeeded());
    EXPECT_NE(request->error().find("timed out after 0.3 s"), std::string::npos) << request->error();
    EXPECT_NE(request->error().find(server.url("/slow")), std::string::npos) << request->error();
}

TEST_F(HttpClientTest, redirectsAreFollowedUpToTheLimit) {
    auto three = fetch("/hops/2");
    ASSERT_TRUE(three->succeeded()) << three->error();
    EXPECT_EQ(three->text(), "hello town");

    // Four redirects, one more than allowed.
    auto four = fetch("/hops/3");
    EXPECT_FALSE(four->succeeded());
    EXPECT_NE(four->error().find("redirected more than 3 times"), std::string::npos) << four->error();

    auto away = fetch("/away");
    EXPECT_FALSE(away->succeeded());
    EXPECT_NE(away->error().find("plain http is allowed only on the loopback"), std::string::npos) << away->error();
}

TEST_F(HttpClientTest, picturesAreCheckedBeforeTheyAreDecoded) {
    auto good = fetch("/png", HttpKind::Picture);
    ASSERT_TRUE(good->succeeded()) << good->error();
    EXPECT_EQ(good->picture().width, 3);
    EXPECT_EQ(good->picture().height, 2);

    auto fake = fetch("/fake.png", HttpKind::Picture);
    EXPECT_FALSE(fake->succeeded());
    EXPECT_NE(fake->error().find("not a PNG or JPEG"), std::string::npos) << fake->error();
    EXPECT_TRUE(fake->picture().rgba.empty());

    auto huge = fetch("/huge.png", HttpKind::Picture);
    EXPECT_FALSE(huge->succeeded());
    EXPECT_NE(huge->error().find("more than the 4194304 bytes allowed"), std::string::npos) << huge->error();
}

TEST_F(HttpClientTest, refusedAddressesFailAtOnce) {
    // There is no step between the call and the checks: a refused address gives a finished request
    // straight away, and no transfer is counted.
    auto request = Http::getText("http://news.example/news.txt");
    EXPECT_TRUE(request->isDone());
    EXPECT_FALSE(request->succeeded());
    EXPECT_NE(request->error().find("refused: plain http"), std::string::npos) << request->error();
    EXPECT_EQ(http().transfersRunning(), 0u);
}

TEST_F(HttpClientTest, releasingOrDroppingARequestStopsItsTransfer) {
    auto released = Http::getText(server.url("/slow"));
    // One step gets the transfer under way before it is released. The request must then report
    // done and failed without a further step.
    tw.step();
    released->release();
    EXPECT_TRUE(released->isDone());
    EXPECT_FALSE(released->succeeded());
    {
        auto dropped = Http::getText(server.url("/slow"));
        tw.step();
        // A count of one also shows that the released transfer is gone by now, leaving only the
        // new one.
        EXPECT_EQ(http().transfersRunning(), 1u);
    }
    // The only handle in the test went away at the closing brace. The client notices during a
    // step, so the count is read after this one.
    tw.step();
    EXPECT_EQ(http().transfersRunning(), 0u);
}

} // namespace
} // namespace veradell::test
