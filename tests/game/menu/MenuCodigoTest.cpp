/*
 * Tests the legacy menu's news panel against a real HTTP server on the loopback address, together
 * with its play modes and the text filter for news. The fixture registers the answers, starts the
 * server and builds a menu with its widgets. A test picks addresses with serve, opens the panel
 * and steps the world with downloadsEnd until the menu holds no request. It then reads the texts,
 * the picture, the log and the number of running transfers.
 */
#include "game/GameTestWorld.h"
#include "support/HttpTestServer.h"

#include "engine/platform/HttpClient.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdvertWrapper.h"
#include "game/lang/LanguageManager.h"
#include "game/menu/MenuCodigo.h"
#include "game/menu/NewsText.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <string>

namespace veradell::test {
namespace {

// Encodes two RGBA pixels side by side; the row stride of 8 is 2 pixels of 4 bytes. The callback
// appends, since the writer may deliver its output in pieces. The second pixel's red, 40, is the
// byte that the news test looks up.
std::string menuCodigoTestPng() {
    const unsigned char pixels[] = {10, 20, 30, 255, 40, 50, 60, 255};
    std::string out;
    stbi_write_png_to_func([](void* context, void* data,
                              int size) { static_cast<std::string*>(context)->append(static_cast<char*>(data), size); },
                           &out, 2, 1, 4, pixels, 8);
    return out;
}

// A legacy menu with its panels, cameras and news widgets, and a news host
// on the loopback address with good and bad answers.
class MenuCodigoTest : public ::testing::Test {
protected:
    MenuCodigoTest() {
        auto& routes = server.server;
        routes.Get("/news.txt", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("Fiesta in the plaza on Saturday.", "text/plain");
        });
        routes.Get("/changeslog.txt", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("The pool is open.", "text/plain");
        });
        routes.Get("/img.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(menuCodigoTestPng(), "image/png");
        });
        // One byte over the client's text limit, the smallest body that must be refused.
        routes.Get("/big.txt", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(engine::HttpLimits{}.maxTextBytes + 1, 'x'), "text/plain");
        });
        // Stalls far beyond the 0.3 second timeout set below, so this answer counts as timed out
        // unless a test raises the limit.
        routes.Get("/slow.txt", [this](const httplib::Request&, httplib::Response& res) {
            server.stall(5.0);
            res.set_content("late news", "text/plain");
        });
        routes.Get("/error.txt", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("<b>Internal error</b>", "text/html");
        });
        // The header claims a PNG but the bytes are not one, so only a check of the content can
        // refuse it.
        routes.Get("/fake.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<svg onload=alert(1)>", "image/png");
        });
        // Mixes tags, a Windows line end and a control character. The space after \x01 also ends
        // the hex escape, which would otherwise swallow any hex digits that followed.
        routes.Get("/markup.txt", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<b>Big</b> <color=#ff0000>red</color>\r\nnext\x01 line", "text/plain");
        });
        server.start();
        // Short, so that the timeout case does not have to wait for the whole stall.
        tw->service<engine::HttpClient>().limits.timeoutSeconds = 0.3;

        tw->createObject("AdvertWrapper").addComponent<game::AdvertWrapper>();
        menu = &tw->createObject("MenuCodigo").addComponent<game::MenuCodigo>();
        for (auto* field : {&menu->Menu, &menu->MenuIngame, &menu->Opciones, &menu->Extras, &menu->panelSeleccion,
                            &menu->Tour, &menu->TourTwo, &menu->Personaje, &menu->Controles, &menu->GhostCam,
                            &menu->PersonajeTercera, &menu->CamaraTerceraPersona, &menu->NPC})
            *field = tw->createObject("Object");
        menu->Camara = tw->createObject("Camara");
        camera = &menu->Camara->addComponent<engine::Camera>();
        for (int i = 0; i < 3; ++i) menu->panelNew.push_back(hidden("News" + std::to_string(i)));
        // Hides what belongs to the play modes, leaving the main menu, its camera and the NPC
        // active as the state from which the tests start.
        for (auto* field : {&menu->Tour, &menu->TourTwo, &menu->Personaje, &menu->GhostCam, &menu->MenuIngame,
                            &menu->panelSeleccion, &menu->PersonajeTercera, &menu->CamaraTerceraPersona})
            (*field)->setActive(false);
        menu->texto = tw->createObject("Texto").addComponent<engine::Text>();
        menu->textoChangelogs = tw->createObject("Changelog").addComponent<engine::Text>();
        menu->sprite1 = tw->createObject("Picture").addComponent<engine::Image>();
        tw.step();
    }

    engine::SceneObject& hidden(const std::string& name) {
        engine::SceneObject& object = tw->createObject(name);
        object.setActive(false);
        return object;
    }

    // An empty path gives an empty address, which the menu treats as not configured, rather than
    // the server's root.
    void serve(const std::string& news, const std::string& picture, const std::string& changelog) {
        menu->newsUrl = news.empty() ? "" : server.url(news);
        menu->imageUrl = picture.empty() ? "" : server.url(picture);
        menu->changelogUrl = changelog.empty() ? "" : server.url(changelog);
    }

    // Steps the world until the menu has let go of all three requests, whether they succeeded or
    // failed. Callers assert the result, because the texts are final only then.
    bool downloadsEnd() {
        return stepUntil(
            tw, [this] { return !menu->newsRequest() && !menu->pictureRequest() && !menu->changelogRequest(); });
    }

    std::string failed() const { return game::LanguageManager::GetText("news_failed"); }

    GameTestWorld tw;
    HttpTestServer server;
    game::MenuCodigo* menu = nullptr;
    engine::Camera* camera = nullptr;
};

// Panel 0 is the frame that stays open, while panels 1 and 2 hold the news and the changelog and
// take turns in it. Opening also pulls the far plane in to 1 and hides the NPC; closing must undo
// both.
TEST_F(MenuCodigoTest, theNewsPanelShowsTheNewsThePictureAndTheChangelog) {
    serve("/news.txt", "/img.png", "/changeslog.txt");
    menu->Seenewandchangelogs();
    EXPECT_FALSE(menu->Menu->activeSelf());
    EXPECT_TRUE(menu->panelNew[0]->activeSelf());
    EXPECT_TRUE(menu->panelNew[1]->activeSelf());
    EXPECT_FLOAT_EQ(camera->farClip, 1.0f);
    EXPECT_FALSE(menu->NPC->activeSelf());
    // Read before any step, so this is the text shown while the download is still under way.
    EXPECT_EQ(menu->texto->text, game::LanguageManager::GetText("news_loading"));

    ASSERT_TRUE(downloadsEnd());
    EXPECT_EQ(menu->texto->text, "Fiesta in the plaza on Saturday.");
    EXPECT_EQ(menu->textoChangelogs->text, "The pool is open.");
    ASSERT_TRUE(menu->sprite1->hasSprite());
    EXPECT_TRUE(menu->sprite1->object().activeSelf());
    const engine::Texture2D& texture = *menu->sprite1->sprite->texture;
    EXPECT_EQ(texture.width, 2);
    EXPECT_EQ(texture.height, 1);
    // Byte 4 is the red of the second pixel, at four bytes a pixel, so it also shows that the
    // pixels kept their order.
    EXPECT_EQ(texture.rgba[4], 40);
    EXPECT_EQ(menu->sprite1->sprite->pivot, engine::Vec2(0.0f, 0.0f));
    EXPECT_EQ(tw->service<engine::HttpClient>().transfersRunning(), 0u);

    menu->Seechangelog();
    EXPECT_FALSE(menu->panelNew[1]->activeSelf());
    EXPECT_TRUE(menu->panelNew[2]->activeSelf());
    menu->SeeNew();
    EXPECT_TRUE(menu->panelNew[1]->activeSelf());

    menu->CloseNewsChangeLogs();
    EXPECT_FLOAT_EQ(camera->farClip, 1000.0f);
    EXPECT_TRUE(menu->NPC->activeSelf());
    EXPECT_TRUE(menu->Menu->activeSelf());
    for (const auto& panel : menu->panelNew) EXPECT_FALSE(panel->activeSelf());
}

// Covers a body that is too long, a timeout, a server error and a path with no route, which the
// server answers with 404. Each gives the same notice to the player, while the log names the cause
// and the address.
TEST_F(MenuCodigoTest, aBadAnswerShowsANoticeAndTheGameGoesOn) {
    const struct {
        const char* path;
        const char* logged;
    } cases[] = {
        {"/big.txt", "more than the 262144 bytes allowed"},
        {"/slow.txt", "timed out after 0.3 s"},
        {"/error.txt", "answered status 500"},
        {"/missing.txt", "answered status 404"},
    };
    for (const auto& entry : cases) {
        // Without this, a message from an earlier case could satisfy the log checks of this one.
        tw.log().clear();
        serve(entry.path, "", "");
        menu->Seenewandchangelogs();
        ASSERT_TRUE(downloadsEnd()) << entry.path;
        EXPECT_EQ(menu->texto->text, failed()) << entry.path;
        EXPECT_TRUE(tw.log().contains(entry.logged)) << entry.path;
        EXPECT_TRUE(tw.log().contains(server.url(entry.path))) << entry.path;
        menu->CloseNewsChangeLogs();
        tw.step(3);
        EXPECT_TRUE(menu->Menu->activeSelf()) << entry.path;
    }
}

// The refused picture leaves its widget hidden but must not spoil the news text, which is a
// request of its own.
TEST_F(MenuCodigoTest, aPictureThatIsNotOneIsNeverShown) {
    serve("/news.txt", "/fake.png", "");
    menu->SeeNews();
    ASSERT_TRUE(downloadsEnd());
    EXPECT_FALSE(menu->sprite1->hasSprite());
    EXPECT_FALSE(menu->sprite1->object().activeSelf());
    EXPECT_TRUE(tw.log().contains("not a PNG or JPEG"));
    EXPECT_EQ(menu->texto->text, "Fiesta in the plaza on Saturday.");
}

// The tags stay visible as characters because rich text is off: one plain run, not bold. The line
// end becomes a single newline and the control character is dropped.
TEST_F(MenuCodigoTest, markupInTheNewsIsShownAsWritten) {
    serve("/markup.txt", "", "");
    menu->SeeNews();
    ASSERT_TRUE(downloadsEnd());
    EXPECT_EQ(menu->texto->text, "<b>Big</b> <color=#ff0000>red</color>\nnext line");
    EXPECT_FALSE(menu->texto->richText);
    const std::vector<engine::TextRun> runs = menu->texto->runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FALSE(runs[0].bold);
    EXPECT_EQ(menu->texto->displayedText(), menu->texto->text);
}

// The notice for a missing address appears at once, without a step, as there is no download to
// wait for.
TEST_F(MenuCodigoTest, withNoAddressNothingIsRequested) {
    serve("", "", "");
    menu->Seenewandchangelogs();
    EXPECT_FALSE(menu->newsRequest());
    EXPECT_FALSE(menu->pictureRequest());
    EXPECT_EQ(tw->service<engine::HttpClient>().transfersRunning(), 0u);
    EXPECT_EQ(menu->texto->text, game::LanguageManager::GetText("news_no_address"));
    EXPECT_EQ(menu->textoChangelogs->text, game::LanguageManager::GetText("news_no_address"));
}

TEST_F(MenuCodigoTest, theAddressesAreSettings) {
    // Set before the component is created, since it takes its address from the preferences by the
    // end of its first step; the fixture's own menu has already taken that step.
    engine::Prefs::setString(game::MenuCodigo::kNewsUrlKey, server.url("/news.txt"));
    auto& other = tw->createObject("Other").addComponent<game::MenuCodigo>();
    // The only widget this menu gets, so showing the news must also work without panels, picture
    // or changelog.
    other.texto = tw->createObject("OtherText").addComponent<engine::Text>();
    tw.step();
    EXPECT_EQ(other.newsUrl, server.url("/news.txt"));
    other.SeeNews();
    ASSERT_TRUE(stepUntil(tw, [&] { return !other.newsRequest(); }));
    EXPECT_EQ(other.texto->text, "Fiesta in the plaza on Saturday.");
}

TEST_F(MenuCodigoTest, closingThePanelReleasesEveryRequest) {
    serve("/slow.txt", "/slow.txt", "/slow.txt");
    // Raised so that the three requests are still running when the panel closes, instead of having
    // timed out by themselves.
    tw->service<engine::HttpClient>().limits.timeoutSeconds = 5.0;
    menu->Seenewandchangelogs();
    tw.step();
    // A handle of the test's own, so that released() can still be asked after the menu has dropped
    // its request.
    auto news = menu->newsRequest();
    ASSERT_TRUE(news);
    EXPECT_EQ(tw->service<engine::HttpClient>().transfersRunning(), 3u);
    menu->CloseNewsChangeLogs();
    EXPECT_FALSE(menu->newsRequest());
    EXPECT_FALSE(menu->pictureRequest());
    EXPECT_FALSE(menu->changelogRequest());
    EXPECT_TRUE(news->released());
    tw.step();
    EXPECT_EQ(tw->service<engine::HttpClient>().transfersRunning(), 0u);

    // Opening the news twice in a row must still end with the text and with no request left over.
    serve("/news.txt", "", "");
    menu->SeeNews();
    menu->SeeNews();
    ASSERT_TRUE(downloadsEnd());
    EXPECT_EQ(menu->texto->text, "Fiesta in the plaza on Saturday.");
}

// MenuAbrir has to undo whichever mode was started. A tour number of 2 turns on neither tour
// object but still enters the game. The ghost camera takes the place of the menu camera and gives
// it back.
TEST_F(MenuCodigoTest, playModesLeaveTheMenuAndComeBack) {
    menu->IniciarTour(2);
    EXPECT_FALSE(menu->Tour->activeSelf());
    EXPECT_FALSE(menu->TourTwo->activeSelf());
    EXPECT_FALSE(menu->Menu->activeSelf());
    EXPECT_TRUE(menu->MenuIngame->activeSelf());
    EXPECT_TRUE(menu->isInGame);
    menu->MenuAbrir();
    EXPECT_TRUE(menu->Menu->activeSelf());
    EXPECT_FALSE(menu->isInGame);

    menu->IniciarGhostcam();
    EXPECT_TRUE(menu->GhostCam->activeSelf());
    EXPECT_FALSE(menu->Camara->activeSelf());
    menu->MenuAbrir();
    EXPECT_FALSE(menu->GhostCam->activeSelf());
    EXPECT_TRUE(menu->Camara->activeSelf());

    menu->IniciarJuegoTercera();
    menu->PlayGame();
    EXPECT_TRUE(menu->CamaraTerceraPersona->activeSelf());
    EXPECT_TRUE(menu->NPC->activeSelf());
    // From third-person play the way back leads to the selection panel with its character, not to
    // the main menu, so the menu and both cameras stay off.
    menu->MenuAbrir();
    EXPECT_TRUE(menu->panelSeleccion->activeSelf());
    EXPECT_TRUE(menu->PersonajeTercera->activeSelf());
    EXPECT_FALSE(menu->Menu->activeSelf());
    EXPECT_FALSE(menu->Camara->activeSelf());
    EXPECT_FALSE(menu->CamaraTerceraPersona->activeSelf());
}

// Both "\r\n" and a lone "\r" become "\n", tabs stay, and other control characters such as 0x07
// and 0x7F vanish. Bytes that are not valid UTF-8 turn into U+FFFD, one for each byte: a euro sign
// cut after two of its three bytes gives two, and so does the overlong pair C0 AF. Tags pass
// through untouched.
TEST(NewsTextTest, keepsTextAndDropsWhatCannotBeShown) {
    const struct {
        std::string body;
        std::string shown;
    } cases[] = {
        {"plain", "plain"},
        {"one\r\ntwo\rthree\n", "one\ntwo\nthree\n"},
        {"tab\tand\x07 bell\x7f", "tab\tand bell"},
        {"a\xffz", "a\xEF\xBF\xBDz"},
        {"\xC3\xA1rbol \xE2\x82\xAC", "\xC3\xA1rbol \xE2\x82\xAC"},
        {"cut \xE2\x82", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"over\xC0\xAF", "over\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"<b>x</b>", "<b>x</b>"},
    };
    for (const auto& entry : cases) EXPECT_EQ(game::newsPlainText(entry.body), entry.shown) << entry.body;
}

} // namespace
} // namespace veradell::test
