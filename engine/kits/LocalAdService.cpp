/*
 * Plays an advert provider in-process: requests wait in m_loads, successful ones become handles
 * that hold an AdState, and a shown handle occupies m_screen until its time runs out or it is
 * closed. update() moves loads and the screen on first and then delivers m_calls, so results reach
 * the game from the queue and not from inside the call that caused them. Handles hold the service
 * weakly, whereas the screen holds its advert strongly, because it keeps a raw pointer to that
 * advert's state.
 */
#include "engine/kits/LocalAdService.h"

#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <cmath>
#include <utility>

namespace engine {
namespace {

// Above every canvas of the game.
constexpr int kPanelSortingOrder = 1000;

SceneObject& widget(World& world, SceneObject& parent, std::string name, Vec2 position, Vec2 size) {
    SceneObject& object = world.createObject(std::move(name), &parent.transform());
    auto& rect = object.addComponent<RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

Text& label(SceneObject& object, std::string text, int fontSize, Color color) {
    auto& label = object.addComponent<Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.alignment = TextAnchor::MiddleCenter;
    label.color = color;
    label.raycastTarget = false;
    return label;
}

} // namespace

// A loaded advert of either kind: what it knows of itself, and the way back
// to its service.
template <class Kind>
class LocalAdService::Handle : public Kind {
public:
    Handle(std::weak_ptr<LocalAdService*> service, std::string responseInfo)
        : m_service(std::move(service)), m_state{std::move(responseInfo)} {}

    bool canShowAd() const override { return service() && !m_state.shown && !m_state.destroyed; }
    // The flag is set first and blocks repeats, so the live count drops at most once per advert.
    void destroy() override {
        if (m_state.destroyed) return;
        m_state.destroyed = true;
        if (LocalAdService* owner = service()) owner->release(m_state);
    }
    std::string responseInfo() const override { return m_state.responseInfo; }

protected:
    // Null once the service is gone, because the weak pointer watches the service's own m_self.
    LocalAdService* service() const {
        auto owner = m_service.lock();
        return owner ? *owner : nullptr;
    }

    std::weak_ptr<LocalAdService*> m_service;
    AdState m_state;
};

class LocalAdService::Interstitial : public Handle<InterstitialAd>, public std::enable_shared_from_this<Interstitial> {
public:
    using Handle::Handle;
    void show() override {
        // Passes a shared pointer to itself, so the advert stays alive on screen even if the game
        // drops its reference.
        if (LocalAdService* owner = service()) owner->present(shared_from_this(), m_state, {});
    }
};

class LocalAdService::Rewarded : public Handle<RewardedAd>, public std::enable_shared_from_this<Rewarded> {
public:
    using Handle::Handle;
    void show(std::function<void(AdReward)> onReward) override {
        if (LocalAdService* owner = service()) owner->present(shared_from_this(), m_state, std::move(onReward));
    }
};

// m_self is the lasting owner of the pointer; when the service is destroyed, handles still held by
// the game find nothing to lock.
LocalAdService::LocalAdService(World& world) : m_world(world), m_self(std::make_shared<LocalAdService*>(this)) {}

LocalAdService::~LocalAdService() = default;

void LocalAdService::failNextLoads(int count, std::string message) {
    m_failuresLeft = count;
    m_failureMessage = std::move(message);
}

void LocalAdService::initialize(const std::string& /*applicationId*/, std::function<void()> onDone) {
    if (onDone) m_calls.post(std::move(onDone));
}

void LocalAdService::loadInterstitial(const std::string& unitId, InterstitialLoaded onLoaded) {
    m_loads.push_back(PendingLoad{unitId, std::move(onLoaded), {}});
}

void LocalAdService::loadRewarded(const std::string& unitId, RewardedLoaded onLoaded) {
    m_loads.push_back(PendingLoad{unitId, {}, std::move(onLoaded)});
}

void LocalAdService::update(float unscaledDelta) {
    advanceLoads(unscaledDelta);
    advanceScreen(unscaledDelta);
    m_calls.deliver([this](std::exception_ptr error) { m_world.reportException(nullptr, "advert callback", error); });
}

SceneObject* LocalAdService::panel() const { return m_screen ? m_screen->panel.get() : nullptr; }

void LocalAdService::closeAdvert() {
    if (m_screen) finishShowing(false);
}

// Splits the loads into finished and waiting ones. Completing one merely queues its callback, so
// no callback can add to m_loads while the loop walks it. With a latency of 0.5 and frames of 0.2,
// a load completes in the third, at 0.6.
void LocalAdService::advanceLoads(float delta) {
    std::vector<PendingLoad> waiting;
    for (PendingLoad& load : m_loads) {
        load.waited += delta;
        if (load.waited >= latencySeconds)
            complete(load);
        else
            waiting.push_back(std::move(load));
    }
    m_loads = std::move(waiting);
}

// The callback that is set tells the kind. A load requested with an empty callback makes no
// advert, yet still uses up a planned failure.
void LocalAdService::complete(PendingLoad& load) {
    std::optional<AdError> error = loadOutcome();
    if (load.onInterstitial) {
        std::shared_ptr<InterstitialAd> advert;
        if (!error) advert = std::make_shared<Interstitial>(m_self, nextResponseInfo(load.unitId));
        m_calls.post([done = std::move(load.onInterstitial), advert, error] { done(advert, error); });
    } else if (load.onRewarded) {
        std::shared_ptr<RewardedAd> advert;
        if (!error) advert = std::make_shared<Rewarded>(m_self, nextResponseInfo(load.unitId));
        m_calls.post([done = std::move(load.onRewarded), advert, error] { done(advert, error); });
    }
}

std::optional<AdError> LocalAdService::loadOutcome() {
    if (m_failuresLeft > 0) {
        --m_failuresLeft;
        return AdError{m_failureMessage};
    }
    // Rates of 1 and above or 0 and below are settled without a draw. In between, a rate of 0.25
    // fills when the draw falls below 0.25; the fixed seed repeats the sequence from run to run.
    const bool filled =
        fillRate >= 1.0f || (fillRate > 0.0f && std::uniform_real_distribution<float>(0.0f, 1.0f)(m_fill) < fillRate);
    if (!filled) return AdError{"No fill."};
    return std::nullopt;
}

// Also counts the advert as live, so it must be called once for each handle made. Failed loads get
// no request number.
std::string LocalAdService::nextResponseInfo(const std::string& unitId) {
    ++m_liveAdverts;
    return "LocalAdService unit " + unitId + " request " + std::to_string(++m_requests);
}

void LocalAdService::advanceScreen(float delta) {
    if (!m_screen) return;
    // The panel was destroyed from elsewhere; the showing ends unrewarded, so m_screen does not
    // block later adverts.
    if (!m_screen->panel) {
        finishShowing(false);
        return;
    }
    m_screen->elapsed += delta;
    if (m_screen->elapsed >= advertSeconds)
        finishShowing(true);
    else
        showCountdown();
}

void LocalAdService::present(std::shared_ptr<FullScreenAd> advert, AdState& state,
                             std::function<void(AdReward)> onReward) {
    // A refusal leaves the state untouched, so an advert turned away because another is showing
    // can be shown later.
    if (state.shown || state.destroyed || m_screen) {
        const std::string why =
            m_screen ? "Another advert is on screen." : "The advert was shown or destroyed already.";
        postEvent(advert, [why](const AdEvents& events) {
            if (events.fullScreenFailed) events.fullScreenFailed(AdError{why});
        });
        return;
    }
    state.shown = true;
    m_screen.emplace();
    m_screen->advert = advert;
    m_screen->state = &state;
    m_screen->onReward = std::move(onReward);
    buildPanel(*m_screen);
    showCountdown();
    postEvent(advert, [](const AdEvents& events) {
        if (events.fullScreenOpened) events.fullScreenOpened();
    });
    postEvent(advert, [](const AdEvents& events) {
        if (events.impressionRecorded) events.impressionRecorded();
    });
    postEvent(advert, [value = paidValue, currency = paidCurrency](const AdEvents& events) {
        if (events.paid) events.paid(value, currency);
    });
}

void LocalAdService::finishShowing(bool watched) {
    // Taken out and cleared first: from here panel() is null, another closeAdvert() does nothing,
    // and release() below no longer takes the advert for one on screen. The local copy keeps the
    // advert, and so its state, alive until the end.
    Screen screen = std::move(*m_screen);
    m_screen.reset();
    // An advert closed early skips this. The reward is copied now, so a later change of the field
    // does not alter it.
    if (watched && screen.onReward)
        m_calls.post([done = std::move(screen.onReward), earned = reward] { done(earned); });
    postEvent(screen.advert, [](const AdEvents& events) {
        if (events.fullScreenClosed) events.fullScreenClosed();
    });
    if (SceneObject* panel = screen.panel.get()) m_world.destroy(*panel);
    if (UiSystem* ui = m_world.findSystem<UiSystem>()) {
        if (SceneObject* previous = screen.previousFocus.get())
            ui->focus().select(*previous);
        else
            ui->focus().clearSelection();
    }
    // A destroy() during the showing set the flag but left the count alone; it is settled here.
    if (screen.state->destroyed) release(*screen.state);
}

void LocalAdService::release(AdState& state) {
    // One on screen is released when its showing ends.
    if (m_screen && m_screen->state == &state) return;
    --m_liveAdverts;
}

void LocalAdService::buildPanel(Screen& screen) {
    SceneObject& root = m_world.createObject("Advert");
    root.addComponent<Canvas>().sortingOrder = kPanelSortingOrder;
    m_world.keepAcrossLoads(root);

    SceneObject& background = widget(m_world, root, "Background", {0.0f, 0.0f}, {0.0f, 0.0f});
    auto& rect = *background.getComponent<RectTransform>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    background.addComponent<Image>().color = Color(0.08f, 0.1f, 0.16f, 0.96f);
    // Holds the advert weakly, so the button does not keep it alive; a click reports the event and
    // leaves the panel open.
    background.addComponent<Button>().onClick.binding = [this, advert = std::weak_ptr(screen.advert)] {
        if (auto shown = advert.lock())
            postEvent(shown, [](const AdEvents& events) {
                if (events.clicked) events.clicked();
            });
    };

    const Color light(0.95f, 0.95f, 0.95f);
    label(widget(m_world, root, "Title", {0.0f, 120.0f}, {800.0f, 90.0f}), "Advert", 64, light);
    screen.countdown = label(widget(m_world, root, "Countdown", {0.0f, 0.0f}, {400.0f, 80.0f}), "", 48, light);

    SceneObject& close = widget(m_world, root, "Close", {540.0f, 300.0f}, {160.0f, 56.0f});
    close.addComponent<Image>().color = light;
    close.addComponent<Button>().onClick.binding = [this] { closeAdvert(); };
    label(widget(m_world, close, "Text", {0.0f, 0.0f}, {160.0f, 56.0f}), "Close", 28, Color(0.2f, 0.2f, 0.2f));

    screen.panel = root;
    if (UiSystem* ui = m_world.findSystem<UiSystem>()) {
        // Read before the close button is selected, since finishShowing() gives the focus back to
        // it.
        screen.previousFocus = ui->focus().currentSelection();
        ui->focus().select(close);
    }
}

void LocalAdService::showCountdown() {
    if (!m_screen->countdown) return;
    // Rounded up: with 5 seconds, 0.2 elapsed leaves 4.8 and shows 5, and 4.1 elapsed shows 1, so
    // 0 does not appear while time is left.
    const double left = std::max(0.0, static_cast<double>(advertSeconds) - m_screen->elapsed);
    m_screen->countdown->text = std::to_string(static_cast<int>(std::ceil(left)));
}

void LocalAdService::postEvent(const std::shared_ptr<FullScreenAd>& advert,
                               std::function<void(const AdEvents&)> raise) {
    // The lambda holds the advert until delivery and reads its handlers then, so one assigned
    // right after show() is still called.
    m_calls.post([advert, raise = std::move(raise)] { raise(advert->events); });
}

} // namespace engine
