// The options window's presenter over controls in memory: what every toolkit's window does,
// the same on every desktop, from its creation to the external address and its placement.
#include "options/OptionsPresenter.h"
#include "FakeMonitor.h"
#include "options/MemoryControls.h"
#include "options/OptionsLayout.h"
#include "options/OptionsWithoutWindow.h"
#include "platform/EchoLookup.h"
#include "traffic/TotalTexts.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace brennix;

namespace {

// A lookup that answers when the test says so.
class FakeLookup final : public IEchoLookup {
public:
    void Start(const std::string& url, std::function<void(const EchoAnswer&)> ended) override {
        asked.push_back(url);
        ended_ = std::move(ended);
    }
    bool Running() const override { return static_cast<bool>(ended_); }
    void Answer(EchoAnswer answer) {
        auto ended = std::exchange(ended_, nullptr);
        ended(answer);
    }

    std::vector<std::string> asked;

private:
    std::function<void(const EchoAnswer&)> ended_;
};

EchoAnswer Answered(std::string body) {
    EchoAnswer answer;
    answer.ok = true;
    answer.body = std::move(body);
    answer.whole = true;
    return answer;
}

class OptionsPresenter : public ::testing::Test {
protected:
    OptionsPresenter() {
        monitor.interfaces.fail = false;
        monitor.interfaces.AddEthernet(2, "eth0");
        monitor.interfaces.AddEthernet(3, "eth1");
        monitor.ReadAdapters();
        monitor.fields.AdapterItemIndex = 2;
        monitor.fields.ColDL = 0x000000FF;
        monitor.fields.ColBG = 0x00112233;
    }

    // The window as a view makes it: the controls, then the presenter's creation steps.
    void Make() {
        presenter = std::make_unique<TOptionsPresenter>(controls, monitor, &lookup,
                                                        "https://echo.example.net/ip");
        controls.changed = [this](std::string_view name) {
            if (!presenter->Logic().Filling()) {
                presenter->ControlChanged(name);
            }
        };
        controls.hidden = [this] { presenter->Hidden(); };
        presenter->FormCreate();
        monitor.calls.clear();
    }
    void Show() {
        controls.visible = true;
        presenter->Showing();
        presenter->Shown();
    }
    TMemoryControls::Control& C(std::string_view name) { return controls[name]; }

    FakeMonitor monitor;
    TMemoryControls controls;
    FakeLookup lookup;
    std::unique_ptr<TOptionsPresenter> presenter;
};

TEST_F(OptionsPresenter, CreationListsTheAdaptersAndShowsTheStoredOne) {
    Make();
    EXPECT_EQ(C("Adapter").entries, monitor.catalogue.Texts);
    ASSERT_EQ(C("Adapter").entries.size(), 3U) << "all adapters, eth0, eth1";
    EXPECT_EQ(controls.SelectedIndex("Adapter"), 2);
    EXPECT_EQ(C("lbIPAddress").text, "10.0.0.3");
    EXPECT_EQ(C("lbMACAddress").text, "02:00:00:00:00:03");
    EXPECT_EQ(C("Adapter").hint, "eth1 (ethernet)\n10.0.0.3\n02:00:00:00:00:03\neth1");
    EXPECT_EQ(C("lVersionInfo").caption, "--- Brennix v1.5 --- 9. may 2017 ---");
    EXPECT_EQ(C("Button9").hint, "try to get external IP-address from \"echo.example.net\"");
    EXPECT_FALSE(C("btHistory").shown) << "until the program says what it opens";
    EXPECT_EQ(controls.Colour("PanelDL"), 0x000000FFU) << "filled from the settings";
    EXPECT_EQ(monitor.Count("SelectAdapter"), 0) << "the monitor chose when it began sampling";
}

// An adapter the catalogue does not hold (all adapters has no addresses) shows none.
TEST_F(OptionsPresenter, AChosenAdapterIsSampledAndShown) {
    Make();
    controls.SelectIndex("Adapter", 1);
    presenter->AdapterChange();
    EXPECT_EQ(monitor.fields.AdapterName, "eth0");
    EXPECT_EQ(C("lbIPAddress").text, "10.0.0.2");
    controls.SelectIndex("Adapter", 0);
    presenter->AdapterChange();
    EXPECT_EQ(monitor.fields.AdapterName, "");
    EXPECT_EQ(C("lbIPAddress").text, "---");
    EXPECT_EQ(C("lbMACAddress").text, "---");
}

// The reload button lists adapters found since and goes back to the stored one by its name.
TEST_F(OptionsPresenter, ReloadListsNewAdaptersAndFindsTheStoredOne) {
    Make();
    monitor.interfaces.AddEthernet(4, "wlan0");
    monitor.fields.AdapterName = "eth0";
    monitor.fields.AdapterItemIndex = 2;
    EXPECT_TRUE(presenter->ButtonClicked("Button3"));
    EXPECT_EQ(C("Adapter").entries.size(), 4U);
    EXPECT_EQ(controls.SelectedIndex("Adapter"), 1);
    EXPECT_EQ(monitor.fields.AdapterItemIndex, 1);
    EXPECT_EQ(C("lbIPAddress").text, "10.0.0.2");
    // Listing again adds nothing that is there.
    presenter->ListAdapters();
    EXPECT_EQ(C("Adapter").entries.size(), 4U);
}

// The colour dialog's custom colours come from the swatches and two colours of the system,
// by the letters of their places; the others are left as the dialog has them.
TEST_F(OptionsPresenter, TheColourDialogsCustomColoursFollowTheSwatches) {
    Make();
    const auto& custom = controls.customColours;
    EXPECT_EQ(custom['A' - 'A'], monitor.fields.ColDL);
    EXPECT_EQ(custom['G' - 'A'], monitor.fields.ColBG);
    EXPECT_EQ(custom['M' - 'A'], monitor.fields.ColGrid);
    EXPECT_EQ(custom['K' - 'A'], controls.SystemColour(TSystemColour::ButtonFace));
    EXPECT_EQ(custom['L' - 'A'], controls.SystemColour(TSystemColour::Desktop));
    for (const char unset : {'N', 'O', 'P'}) {
        EXPECT_FALSE(custom[static_cast<std::size_t>(unset - 'A')].has_value()) << unset;
    }
    EXPECT_EQ(CustomColourSources().size(), 13U);
}

// Every button of the window does its one thing, whichever toolkit made it.
TEST_F(OptionsPresenter, EveryButtonHasItsAction) {
    Make();
    int history = 0;
    presenter->SetHistoryAction([&history] { ++history; });
    EXPECT_TRUE(C("btHistory").shown);
    Show();
    const struct {
        const char* button;
        std::function<bool()> done;
    } cases[] = {
        {"Button6", [this] { return monitor.Count("ResetGraph") == 1; }},
        {"Button7", [this] { return monitor.Count("SmoothPeaks") == 1; }},
        {"Button4", [this] { return monitor.hidden && C("Button4").caption == "S&how"; }},
        {"btPresetDefault", [this] { return monitor.Count("SetFormStyle") == 1; }},
        {"btPresetNice", [this] { return monitor.Count("SetFormStyle") == 2; }},
        {"btPresetGhost", [this] { return C("btPresetGhost").caption == "Un&ghost"; }},
        {"Button2", [this] { return monitor.Count("SetFormStyle") == 4; }},
        {"btHistory", [&history] { return history == 1; }},
        {"Button9", [this] { return lookup.asked.size() == 1; }},
        {"Button1", [this] { return !controls.visible && monitor.Count("config_write") == 1; }},
        {"Button5", [this] { return monitor.Count("CloseMonitor") == 1; }},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(presenter->ButtonClicked(c.button)) << c.button;
        EXPECT_TRUE(c.done()) << c.button;
    }
    EXPECT_FALSE(presenter->ButtonClicked("cbDL")) << "a check box is no button";
    // Every push button of the layout table is one of the presenter's.
    for (const TPlacedControl& place : OptionsWindowLayout()) {
        if (place.kind == TPlacedKind::Button || place.kind == TPlacedKind::DefaultButton) {
            const auto names = TOptionsPresenter::ButtonNames();
            EXPECT_NE(std::find(names.begin(), names.end(), place.name), names.end()) << place.name;
        }
    }
}

TEST_F(OptionsPresenter, ExitHidesTheWindowThenClosesTheMonitor) {
    Make();
    Show();
    presenter->ButtonClicked("Button5");
    EXPECT_FALSE(controls.visible);
    EXPECT_EQ(monitor.calls, (std::vector<std::string>{"config_write", "CloseMonitor"}));
}

// Clearing the monitored session keeps what it counted in the all-time total and shows it.
TEST_F(OptionsPresenter, ClearingTheSessionShowsTheTotalsAgain) {
    Make();
    monitor.Sampling().WSessDLCurr = 3 << 20;
    monitor.Sampling().TotDL = 1 << 20;
    presenter->ButtonClicked("Button10");
    EXPECT_EQ(monitor.Sampling().WSessDLCurr, 0U);
    const TotalTexts texts = MakeTotalTexts(monitor.Sampling());
    EXPECT_EQ(C("lbTotal").caption, texts.total);
    EXPECT_EQ(C("lbSession").caption, texts.session);
    EXPECT_EQ(C("lbWindowsSession").caption, texts.windowsSession);
}

TEST_F(OptionsPresenter, TheExternalAddressLookup) {
    Make();
    Show();
    presenter->ButtonClicked("Button9");
    EXPECT_EQ(lookup.asked, std::vector<std::string>{"https://echo.example.net/ip"});
    EXPECT_TRUE(controls.busy);
    EXPECT_FALSE(C("Button9").enabled) << "one lookup at a time";
    presenter->ButtonClicked("Button9");
    EXPECT_EQ(lookup.asked.size(), 1U);
    lookup.Answer(Answered("203.0.113.7\n"));
    EXPECT_FALSE(controls.busy);
    EXPECT_TRUE(C("Button9").enabled);
    EXPECT_EQ(C("lblExtIP").text, "203.0.113.7");
    EXPECT_TRUE(controls.messages.empty());

    // A failure is said in a box, and the field keeps its text.
    presenter->ButtonClicked("Button9");
    EchoAnswer failed;
    failed.error = "The echo service did not answer within 5 seconds.";
    lookup.Answer(failed);
    EXPECT_EQ(C("lblExtIP").text, "203.0.113.7");
    ASSERT_EQ(controls.messages.size(), 1U);
    EXPECT_EQ(controls.messages[0].first, "Brennix: external address");
    EXPECT_EQ(controls.messages[0].second, failed.error);
    EXPECT_TRUE(C("Button9").enabled);
    EXPECT_EQ(monitor.traces,
              (std::vector<std::string>{"OptionsShown", "ExternalAddressAsked",
                                        "ExternalAddress 203.0.113.7", "ExternalAddressAsked",
                                        "ExternalAddressFailed: " + failed.error}));

    // Showing the window again asks for a new lookup.
    controls.HideWindow();
    Show();
    EXPECT_EQ(C("lblExtIP").text, "---");
}

// The first showing puts the window where the first placement says, or centred on the
// desktop without one; every showing brings it onto the free part of its screen by the least
// move, and once the window manager has framed it, that is done once more.
TEST_F(OptionsPresenter, FirstPlacementAndKeepingOnTheScreen) {
    Make();
    controls.frame = {0, 0, 400, 500};
    controls.desktop = {-1920, 0, 3840, 1080};
    controls.workArea = {-1920, 0, 3840, 1040};
    Show();
    EXPECT_EQ(controls.frame, (WindowBounds{-200, 290, 400, 500})) << "centred on the desktop";

    // Left where it was, off the free part at the right: moved back by the least distance.
    controls.workArea = {0, 0, 1920, 1040};
    controls.frame.left = 1800;
    controls.frame.top = 100;
    controls.HideWindow();
    Show();
    EXPECT_EQ(controls.frame, (WindowBounds{1520, 100, 400, 500}));

    TMemoryControls other;
    TOptionsPresenter placed(other, monitor, nullptr, {});
    placed.FormCreate();
    std::vector<std::pair<int, int>> asked;
    placed.SetFirstPlacement([&asked](int width, int height) {
        asked.emplace_back(width, height);
        return WindowBounds{-40, -100, width, height};
    });
    other.frame = {0, 0, 400, 500};
    EXPECT_TRUE(placed.Showing());
    EXPECT_EQ(other.frame, (WindowBounds{0, 0, 400, 500})) << "kept within the free part";
    // Framed, the window is larger by its caption: placed once more with that size.
    other.frame.height = 530;
    placed.FrameSettled(true);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{400, 500}, {400, 530}}));
    EXPECT_FALSE(placed.Showing()) << "only the first showing is placed";
    placed.FrameSettled(false);
    EXPECT_EQ(asked.size(), 2U);
}

// The link at the top leads to a checked web address and opens it; there is no link, and
// nothing opens, without one.
TEST_F(OptionsPresenter, TheHomePageLink) {
    Make();
    presenter->SetHomePage("https://brennix.example/");
    EXPECT_EQ(C("Label19").caption, "https://brennix.example/");
    EXPECT_TRUE(C("Label19").shown);
    presenter->HomePageClicked();
    EXPECT_EQ(controls.opened, std::vector<std::string>{"https://brennix.example/"});
    for (const char* page : {"", "brennix.example", "javascript:x"}) {
        presenter->SetHomePage("https://brennix.example/");
        presenter->SetHomePage(page);
        EXPECT_EQ(C("Label19").caption, "") << page;
        EXPECT_FALSE(C("Label19").shown) << page;
        presenter->HomePageClicked();
    }
    EXPECT_EQ(controls.opened.size(), 1U);
}

// A shell without an options window has the same presenter, over controls in memory.
TEST_F(OptionsPresenter, WithoutAWindowItIsThePresenterInMemory) {
    TOptionsWithoutWindow options(monitor);
    EXPECT_FALSE(options.IsShown());
    EXPECT_EQ(options.Controls()["Adapter"].entries, monitor.catalogue.Texts);
    options.SetHideCaption("S&how");
    EXPECT_EQ(options.Controls()["Button4"].caption, "S&how");
    options.ButtonClicked("Button9");
    EXPECT_FALSE(options.LookupRunning()) << "no lookup without a window";
}

} // namespace
