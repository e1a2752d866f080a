/*
 * Clicks through the legacy menu by scene path and checks what each button leads to: the news
 * panel, the flying camera or the town. A test opens a scene with open, then drives it with press,
 * which steps one frame after the click. News is fetched over HTTP from a server the test runs
 * itself, at addresses stored in Prefs. With no address stored, the menu must show a fallback text
 * and start no request.
 */
#include "game/GameTestWorld.h"
#include "support/HttpTestServer.h"

#include "content/Content.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/lang/LanguageManager.h"
#include "game/menu/MenuCodigo.h"
#include "game/menu/MenuGame.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <string>

namespace veradell::test {
namespace {

const char* const kLegacyNews = "/CanvasLegacy/Menu/Button News";
const char* const kLegacyText = "/CanvasLegacy/NewsPage/Texto";

class LegacyMenuTest : public ::testing::Test {
protected:
    // Scenes are only registered here, not loaded, so a test can still store Prefs before it calls
    // open.
    LegacyMenuTest() { content::registerScenes(tw.world()); }

    void open(const std::string& scene) {
        tw->scenes().load(scene);
        // Loading is deferred, so the pending request is carried out here and the two steps then
        // let the new scene's objects start.
        tw->scenes().processPending();
        tw.step(2);
    }

    // The click goes straight to the Button component, without any pointer input. An unknown path
    // fails with its name instead of dereferencing null.
    void press(const char* path) {
        engine::SceneObject* object = tw->findPath(path);
        ASSERT_TRUE(object) << path;
        object->getComponent<engine::Button>()->click();
        tw.step();
    }

    game::MenuCodigo& menu() { return *tw->findComponent<game::MenuCodigo>(); }

    GameTestWorld tw;
};

TEST_F(LegacyMenuTest, theTownsNewsButtonOpensTheLegacyMenu) {
    open("VeradellDia");
    press("/CanvasMenu/PanelMainMenu/Button News");
    tw.step(2);
    EXPECT_EQ(tw->scenes().activeSceneName(), "LegacyMenu");
    EXPECT_TRUE(tw->findComponent<game::MenuCodigo>());
}

TEST_F(LegacyMenuTest, theNewsPanelShowsWhatTheNewsHostSends) {
    HttpTestServer server;
    server.server.Get("/news.txt", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<color=#ff0000>Fiesta</color> tonight", "text/plain");
    });
    server.server.Get("/img.png", [](const httplib::Request&, httplib::Response& res) {
        const unsigned char pixel[] = {1, 2, 3, 255};
        std::string png;
        // Encodes one RGBA pixel in memory: width 1, height 1, 4 channels and 4 bytes a row. The
        // callback is a plain function pointer and cannot capture, so png travels through the
        // context argument.
        stbi_write_png_to_func(
            [](void* context, void* data, int size) {
                static_cast<std::string*>(context)->append(static_cast<char*>(data), size);
            },
            &png, 1, 1, 4, pixel, 4);
        res.set_content(png, "image/png");
    });
    server.start();
    // Stored before the scene opens, so the addresses are in place whenever the menu comes to read
    // them.
    engine::Prefs::setString(game::MenuCodigo::kNewsUrlKey, server.url("/news.txt"));
    engine::Prefs::setString(game::MenuCodigo::kImageUrlKey, server.url("/img.png"));
    open("LegacyMenu");

    press(kLegacyNews);
    // The answers come over a real connection and take no fixed number of frames, so the world is
    // stepped until both requests are gone.
    ASSERT_TRUE(stepUntil(tw, [this] { return !menu().newsRequest() && !menu().pictureRequest(); }));
    auto* text = tw->findPath(kLegacyText)->getComponent<engine::Text>();
    EXPECT_EQ(text->text, "<color=#ff0000>Fiesta</color> tonight");
    // The displayed string must still contain the colour tags exactly as the server sent them.
    EXPECT_EQ(text->displayedText(), text->text);
    EXPECT_TRUE(tw->findPath("/CanvasLegacy/NewsPage/Picture")->getComponent<engine::Image>()->hasSprite());
    // This test stores no address for the changelog, so that page shows the fallback while the
    // news beside it loads.
    EXPECT_EQ(tw->findPath("/CanvasLegacy/ChangelogPage/Texto")->getComponent<engine::Text>()->text,
              game::LanguageManager::GetText("news_no_address"));

    press("/CanvasLegacy/PanelNews/Button Close");
    EXPECT_TRUE(tw->findPath("/CanvasLegacy/Menu")->activeSelf());
    EXPECT_FALSE(tw->findPath("/CanvasLegacy/PanelNews")->activeSelf());
}

TEST_F(LegacyMenuTest, aFreshInstallAsksForNoNews) {
    open("LegacyMenu");
    press(kLegacyNews);
    EXPECT_FALSE(menu().newsRequest());
    EXPECT_FALSE(menu().pictureRequest());
    EXPECT_FALSE(menu().changelogRequest());
    EXPECT_EQ(tw->findPath(kLegacyText)->getComponent<engine::Text>()->text,
              game::LanguageManager::GetText("news_no_address"));
}

TEST_F(LegacyMenuTest, theGhostCameraFliesAndTheMenuComesBack) {
    open("LegacyMenu");
    press("/CanvasLegacy/Menu/Button GhostCam");
    engine::SceneObject* ghost = tw->findPath("/GhostCam");
    ASSERT_TRUE(ghost->activeSelf());
    EXPECT_FALSE(tw->findPath("/Camara")->activeSelf());
    // Taken before the key goes down. Thirty frames are half a second, so moving more than 2 m
    // means an average above 4 m/s.
    const engine::Vec3 start = ghost->transform().position();
    tw->system<engine::InputSystem>().pressKey(engine::Key::W);
    tw.step(30);
    EXPECT_GT((ghost->transform().position() - start).length(), 2.0f);

    press("/CanvasLegacy/MenuIngame/Button Menu");
    EXPECT_FALSE(ghost->activeSelf());
    EXPECT_TRUE(tw->findPath("/Camara")->activeSelf());
    EXPECT_TRUE(tw->findPath("/CanvasLegacy/Menu")->activeSelf());
}

TEST_F(LegacyMenuTest, freeWalkGoesToTheTownInPlay) {
    open("LegacyMenu");
    press("/CanvasLegacy/Menu/Button FreeWalk");
    tw.step(2);
    EXPECT_EQ(tw->scenes().activeSceneName(), "VeradellDia");
    // A static flag, so it outlasts the change of scene and can tell the town to start in play.
    EXPECT_TRUE(game::MenuGame::playOnStart);
}

} // namespace
} // namespace veradell::test
