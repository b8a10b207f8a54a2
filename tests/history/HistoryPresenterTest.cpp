// The history window's behaviour and texts without a toolkit, on a recording set of controls.
#include "history/HistoryPresenter.h"
#include "history/LimitText.h"
#include "history/fake/MemoryHistorySource.h"

#include <gtest/gtest.h>
#include <optional>

using namespace brennix::history;

namespace {

// Decimal units for the recorded bytes. The texts divide by powers of 1024, so the expectations
// look smaller: 3 * GB reads as 3000000000 / 1073741824 = 2.79 GB.
constexpr std::uint64_t GB = 1000000000;
constexpr std::uint64_t MB = 1000000;
// 2024-03-10 15:20 UTC, a Sunday; the presenter runs in UTC.
constexpr std::int64_t kNow = 1710084000;

using Cells = std::vector<std::string>;

// Each call overwrites the value recorded before it, so a test sees the state a presenter call
// ends in, not how often or in which order the controls were set.
class RecordingControls final : public IHistoryControls {
public:
    void ShowCaptions(const HistoryCaptions& shown) override { captions = shown; }
    void ShowAdapters(const std::vector<std::string>& names, int chosen) override {
        adapters = names;
        adapter = chosen;
    }
    void ShowTabs(const std::vector<std::string>& captions, int chosen) override {
        tabs = captions;
        tab = chosen;
    }
    void ShowRows(const std::vector<HistoryTableRow>& shown) override { rows = shown; }
    void ShowTotal(const std::string& text) override { total = text; }
    void ShowLimitLine(const LimitLine& line) override { limitLine = line; }
    // The editor goes both ways: the presenter fills it here and reads it back through
    // LimitEditor. A test plays the typing user by assigning to editor and then calling the
    // presenter.
    void SetLimitEditor(const LimitEditorValues& values) override { editor = values; }
    LimitEditorValues LimitEditor() override { return editor; }
    void EnableLimitEditor(bool canEdit, bool fieldsOn) override {
        editable = canEdit;
        fields = fieldsOn;
    }
    void ShowLimitMessage(const std::string& text) override { message = text; }

    std::vector<Cells> ShownCells() const {
        std::vector<Cells> cells;
        for (const HistoryTableRow& row : rows) {
            cells.push_back(row.cells);
        }
        return cells;
    }

    HistoryCaptions captions;
    std::vector<std::string> adapters;
    // -2 is neither an index nor the -1 of a view without adapters, so a choice that was never
    // shown cannot pass a check by accident.
    int adapter = -2;
    std::vector<std::string> tabs;
    int tab = -2;
    std::vector<HistoryTableRow> rows;
    std::string total;
    LimitLine limitLine;
    LimitEditorValues editor;
    bool editable = false;
    bool fields = false;
    // Holds nothing until the first ShowLimitMessage call, so comparing it with "" fails unless
    // the presenter has cleared the message itself.
    std::optional<std::string> message;
};

class HistoryPresenterFixture : public ::testing::Test {
protected:
    // The members are initialised before this body runs: the presenter is built while the source
    // is still empty and has to pick up the adapters at Start.
    HistoryPresenterFixture() {
        source.AddAdapter(AdapterInfo{"eth0", "Ethernet", "52:54:00:12:34:56"});
        source.AddAdapter(AdapterInfo{"wlan0", "", ""});
    }

    MemoryHistorySource source;
    FixedOffsetZone zone{0};
    RecordingControls controls;
    // Keeps using the source and the controls after construction, so it must stay declared below
    // them: built later, destroyed first.
    THistoryPresenter presenter{source, zone, [] { return kNow; }, controls};
};

TEST_F(HistoryPresenterFixture, CaptionsAdaptersAndTabs) {
    presenter.Start();
    EXPECT_EQ(controls.captions.title, "Traffic History");
    EXPECT_EQ(controls.captions.columns, (Cells{"Period", "Download", "Upload", "Total"}));
    EXPECT_EQ(controls.captions.directions, (Cells{"download", "upload", "download + upload"}));
    EXPECT_EQ(controls.captions.limitUnit, "GB");
    EXPECT_EQ(controls.adapters, (Cells{"Ethernet  (52:54:00:12:34:56)", "wlan0"}));
    EXPECT_EQ(controls.adapter, 0);
    EXPECT_EQ(controls.tabs, (Cells{"Hours", "Days", "Months"}));
    EXPECT_EQ(controls.tab, 1);

    // 500000000 / 1048576 = 476.84 MB. The day is added after Start, so its row also shows that a
    // new choice reads the source.
    source.AddDay("wlan0", {2024, 3, 10}, {GB / 2, 0});
    presenter.AdapterChosen(1);
    EXPECT_EQ(controls.adapter, 1);
    presenter.TabChosen(2);
    EXPECT_EQ(controls.tab, 2);
    EXPECT_EQ(controls.ShownCells(),
              (std::vector<Cells>{{"March 2024", "476.84 MB", "0.0 kB", "476.84 MB"}}));
    // Out of range: nothing changes.
    presenter.TabChosen(7);
    presenter.AdapterChosen(-1);
    EXPECT_EQ(controls.tab, 2);
    EXPECT_EQ(controls.adapter, 1);
}

// What the rows, their total and the data-limit line say, for a few histories.
TEST(HistoryPresenterTexts, RowsTotalAndLimitLine) {
    struct Day {
        LocalDate date;
        ByteCounts bytes;
    };
    // Totals are rounded from summed bytes, not from rounded texts: 146.29 + 23.84 would give
    // 170.13, but 178400000 / 1048576 gives 170.14. In the last case only downloads since 1 March
    // count towards the limit, so the 5 GB of 20 February and the 1 GB of upload stay out. The
    // 10737418240 - 3000000000 bytes left, spread over the 22 days from 10 to 31 March with today
    // included, make 335.41 MB a day.
    const struct {
        std::vector<Day> days;
        std::optional<QuotaSetting> quota;
        std::vector<Cells> rows;
        const char* total;
        const char* usage; // empty: no limit line
        const char* period;
    } cases[] = {
        {{}, std::nullopt, {}, "no traffic recorded", "", ""},
        {{{{2024, 3, 10}, {3 * GB, 1 * GB}}, {{2024, 3, 9}, {1 * GB, 1 * GB}}},
         std::nullopt,
         {{"Sun 10 Mar 2024", "2.79 GB", "0.93 GB", "3.73 GB"},
          {"Sat 9 Mar 2024", "0.93 GB", "0.93 GB", "1.86 GB"}},
         "Total: 5.59 GB",
         "",
         ""},
        {{{{2024, 3, 10}, {153 * MB + 400'000, 25 * MB}}},
         std::nullopt,
         {{"Sun 10 Mar 2024", "146.29 MB", "23.84 MB", "170.14 MB"}},
         "Total: 170.14 MB",
         "",
         ""},
        {{{{2024, 3, 10}, {3 * GB, 1 * GB}}, {{2024, 2, 20}, {5 * GB, 0}}},
         QuotaSetting{10 * kBytesPerGB, QuotaDirection::Down, 1},
         {{"Sun 10 Mar 2024", "2.79 GB", "0.93 GB", "3.73 GB"},
          {"Tue 20 Feb 2024", "4.66 GB", "0.0 kB", "4.66 GB"}},
         "Total: 8.38 GB",
         "2.79 GB / 10.00 GB · 22 days left · ≈ 335.41 MB/day",
         "Billing period 1 Mar – 31 Mar 2024"},
    };
    for (const auto& c : cases) {
        MemoryHistorySource source;
        source.AddAdapter(AdapterInfo{"eth0", "eth0", ""});
        for (const Day& day : c.days) {
            source.AddDay("eth0", day.date, day.bytes);
        }
        // A case without a limit passes nullopt, which the source has to accept as a successful
        // write too.
        ASSERT_TRUE(source.SetQuota("eth0", c.quota));
        const FixedOffsetZone zone{0};
        RecordingControls controls;
        THistoryPresenter presenter(
            source, zone, [] { return kNow; }, controls);
        presenter.Start();
        EXPECT_EQ(controls.ShownCells(), c.rows) << c.total;
        EXPECT_EQ(controls.total, c.total);
        EXPECT_EQ(controls.limitLine.shown, *c.usage != '\0') << c.total;
        EXPECT_EQ(controls.limitLine.usage, c.usage);
        EXPECT_EQ(controls.limitLine.period, c.period);
    }
}

// The editor shows the adapter's limit, or offers 100 GB when it has none; its fields follow
// the box.
TEST_F(HistoryPresenterFixture, TheEditorShowsTheShownAdaptersLimit) {
    ASSERT_TRUE(source.SetQuota("wlan0", QuotaSetting{25 * kBytesPerGB, QuotaDirection::Up, 15}));
    presenter.Start();
    EXPECT_FALSE(controls.editor.on);
    EXPECT_EQ(controls.editor.limit, "100.0");
    EXPECT_EQ(controls.editor.direction, QuotaDirection::Total);
    EXPECT_EQ(controls.editor.startDay, 1);
    EXPECT_TRUE(controls.editable);
    EXPECT_FALSE(controls.fields);

    // The assignment alone tells the presenter nothing; the call after it stands for the window's
    // notice that the box was ticked.
    controls.editor.on = true;
    presenter.LimitEditorChanged();
    EXPECT_TRUE(controls.fields);

    // A limit keeps its byte count: 100 × 10^9 bytes read as 93.1 of the editor's gigabytes.
    ASSERT_TRUE(source.SetQuota("eth0", QuotaSetting{100 * GB, QuotaDirection::Total, 1}));
    // eth0 is shown already, yet selecting it again loads the new limit from the source.
    presenter.SelectAdapter("eth0");
    EXPECT_EQ(controls.editor.limit, "93.1");

    // A message must not outlive the adapter it was shown for, so switching has to clear it.
    controls.message = "left over";
    presenter.SelectAdapter("wlan0");
    EXPECT_EQ(controls.editor.on, true);
    EXPECT_EQ(controls.editor.limit, "25.0");
    EXPECT_EQ(controls.editor.direction, QuotaDirection::Up);
    EXPECT_EQ(controls.editor.startDay, 15);
    EXPECT_TRUE(controls.fields);
    EXPECT_EQ(controls.message, "");
    EXPECT_EQ(controls.tabs.back(), "Billing periods");
}

TEST(HistoryPresenterEditor, NothingToEditWithoutAnAdapter) {
    MemoryHistorySource source;
    const FixedOffsetZone zone{0};
    RecordingControls controls;
    THistoryPresenter presenter(
        source, zone, [] { return kNow; }, controls);
    presenter.Start();
    EXPECT_FALSE(controls.editable);
    EXPECT_FALSE(controls.fields);
    EXPECT_EQ(controls.total, "no traffic recorded");
    controls.editor.on = true;
    // There is no adapter to store a limit for, so applying raises neither the number message nor
    // the saving one, even with the box ticked.
    presenter.ApplyClicked();
    EXPECT_EQ(controls.message, "");
}

// What applying the editor stores and says.
TEST(HistoryPresenterEditor, ApplyStoresTheLimitOrSaysWhyNot) {
    // "0" is refused like "abc"; having no limit is said by the unticked box, as in the last case,
    // where the valid "10" is ignored. For "2.5" the expected value multiplies before it divides,
    // so whole-number arithmetic gives exactly 2684354560 bytes.
    const struct {
        LimitEditorValues typed;
        bool refuse;
        const char* message;
        std::optional<QuotaSetting> stored;
    } cases[] = {
        {{true, "abc", QuotaDirection::Down, 15},
         false,
         "The limit is a number of gigabytes, such as 100 or 2.5.",
         std::nullopt},
        {{true, "0", QuotaDirection::Down, 15},
         false,
         "The limit is a number of gigabytes, such as 100 or 2.5.",
         std::nullopt},
        {{true, "2.5", QuotaDirection::Down, 15},
         false,
         "",
         QuotaSetting{25 * kBytesPerGB / 10, QuotaDirection::Down, 15}},
        {{true, "10", QuotaDirection::Total, 1},
         true,
         "The data limit could not be saved.",
         std::nullopt},
        {{false, "10", QuotaDirection::Total, 1}, false, "", std::nullopt},
    };
    for (const auto& c : cases) {
        MemoryHistorySource source;
        source.AddAdapter(AdapterInfo{"eth0", "eth0", ""});
        const FixedOffsetZone zone{0};
        RecordingControls controls;
        THistoryPresenter presenter(
            source, zone, [] { return kNow; }, controls);
        presenter.Start();
        source.refuseWrites = c.refuse;
        // Has to follow Start, which fills the editor with the adapter's own values and would
        // overwrite what was typed.
        controls.editor = c.typed;
        presenter.ApplyClicked();
        EXPECT_EQ(controls.message, c.message) << c.typed.limit;
        EXPECT_EQ(source.Quota("eth0"), c.stored) << c.typed.limit;
        // What was typed stays in the editor.
        EXPECT_EQ(controls.editor.limit, c.typed.limit);
        // The fourth tab, for billing periods, comes only with a limit that was really stored; a
        // refused write leaves three.
        EXPECT_EQ(controls.tabs.size(), c.stored ? 4u : 3u) << c.typed.limit;
    }
}

// A limit taken off again: the billing tab gives way to months, the line goes.
TEST_F(HistoryPresenterFixture, ALimitTakenOffLeavesTheBillingTab) {
    ASSERT_TRUE(source.SetQuota("eth0", QuotaSetting{10 * kBytesPerGB, QuotaDirection::Total, 1}));
    presenter.Start();
    presenter.SelectTab(HistoryTab::BillingPeriods);
    // at() throws on an index outside the captions, so a wrong one fails the test instead of
    // reading past the end.
    EXPECT_EQ(controls.tabs.at(static_cast<std::size_t>(controls.tab)), "Billing periods");
    // Once the limit is gone there are three tabs, and the old index 3 would point past them; the
    // presenter has to move the choice when it rebuilds the tabs.
    controls.editor.on = false;
    presenter.ApplyClicked();
    EXPECT_EQ(source.Quota("eth0"), std::nullopt);
    EXPECT_EQ(controls.tabs.at(static_cast<std::size_t>(controls.tab)), "Months");
    EXPECT_FALSE(controls.limitLine.shown);
}

} // namespace
