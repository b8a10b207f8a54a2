// The history window of brennix.exe on real Win32 controls under wine: the rows of the chosen
// tab and adapter in the list, the total and the data-limit line, and the editor's events
// reaching the presenter.
#include "history/win/WinHistoryDialog.h"
#include "history/HistoryView.h"
#include "history/LimitText.h"
#include "history/fake/MemoryHistorySource.h"

#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <windows.h>

#include <commctrl.h>

using brennix::TWinHistoryDialog;
using namespace brennix::history;

namespace {

// Copies the control's text through a fixed buffer, so anything past 255 characters is cut off.
// Each wide character is narrowed to a single char, which keeps ASCII but not other letters, so
// strings compared through this helper have to stay within ASCII.
std::string Text(HWND control) {
    wchar_t text[256] = {};
    GetWindowTextW(control, text, 256);
    return std::string(text, text + wcslen(text));
}

// Reads the cells back from the list control itself, so the tests compare what is on display and
// not what the presenter holds. The row index travels in wParam and the column in iSubItem. The
// four columns are the label, the two directions and their sum.
std::vector<std::vector<std::string>> ListRows(HWND list) {
    std::vector<std::vector<std::string>> rows;
    const int count = ListView_GetItemCount(list);
    for (int i = 0; i < count; ++i) {
        std::vector<std::string> cells;
        for (int column = 0; column < 4; ++column) {
            wchar_t text[128] = {};
            LVITEMW item{};
            item.iSubItem = column;
            item.pszText = text;
            item.cchTextMax = 128;
            SendMessageW(list, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
            cells.emplace_back(text, text + wcslen(text));
        }
        rows.push_back(cells);
    }
    return rows;
}

// Opens the dialog on a fresh in-memory store for each test, with traffic placed around the real
// current time. The tests lean on the uneven data: eth0 has two days and one hour, wlan0 has one
// day and no hours. The store and zone are fixture members, so they outlive the window that
// TearDown destroys.
class WinHistoryDialog : public ::testing::Test {
protected:
    void SetUp() override {
        now = static_cast<std::int64_t>(std::time(nullptr));
        today = zone.Local(now).date;
        source.AddAdapter({"eth0", "Ethernet", "52:54:00:12:34:56"});
        source.AddAdapter({"wlan0", "Wi-Fi", ""});
        source.AddDay("eth0", AddDays(today, -1), {2'000'000, 1'000});
        source.AddDay("eth0", today, {3'000'000, 500'000});
        source.AddDay("wlan0", today, {7'000, 8'000});
        // Rounds down to the start of the hour: a time of 7384 leaves a remainder of 184 and gives
        // 7200.
        source.AddHour("eth0", now - now % 3600, {3'000'000, 500'000});
        window = TWinHistoryDialog::Show(nullptr, source, zone);
        // A fatal failure in SetUp keeps the test body from running on a null window.
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        // The dialog is a single shared window, so it has to be gone here; otherwise the next
        // test's Show would refill this one instead of making its own.
        DestroyWindow(window);
        EXPECT_EQ(TWinHistoryDialog::Current(), nullptr);
    }
    HWND Part(TWinHistoryDialog::Part part) const { return GetDlgItem(window, part); }
    // What a click on a tab tells the dialog.
    void ChooseTab(int index) {
        // Setting the selection by message sends no TCN_SELCHANGE to the parent, so the
        // notification is sent by hand below.
        TabCtrl_SetCurSel(Part(TWinHistoryDialog::Tabs), index);
        NMHDR header{Part(TWinHistoryDialog::Tabs), TWinHistoryDialog::Tabs,
                     static_cast<UINT>(TCN_SELCHANGE)};
        SendMessageW(window, WM_NOTIFY, TWinHistoryDialog::Tabs, reinterpret_cast<LPARAM>(&header));
    }
    void ChooseAdapter(int index) {
        const HWND adapters = Part(TWinHistoryDialog::Adapters);
        // CB_SETCURSEL does not notify the parent either. The command that follows carries the
        // control's id in the low word and CBN_SELCHANGE in the high word, as a user's choice
        // would.
        SendMessageW(adapters, CB_SETCURSEL, index, 0);
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(TWinHistoryDialog::Adapters, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(adapters));
    }

    FixedOffsetZone zone{0};
    MemoryHistorySource source;
    std::int64_t now = 0;
    LocalDate today;
    HWND window = nullptr;
};

TEST_F(WinHistoryDialog, ShowsTheDaysOfTheFirstAdapterNewestFirst) {
    EXPECT_EQ(TWinHistoryDialog::Current(), window);
    EXPECT_EQ(Text(Part(TWinHistoryDialog::Adapters)), "Ethernet  (52:54:00:12:34:56)");
    // Without a data limit there is no tab for billing periods; setting one adds the fourth.
    EXPECT_EQ(TabCtrl_GetItemCount(Part(TWinHistoryDialog::Tabs)), 3);
    const auto rows = ListRows(Part(TWinHistoryDialog::List));
    ASSERT_EQ(rows.size(), 2u);
    // Units step by 1024: 3,000,000 / 1,048,576 is 2.86 MB, 500,000 / 1024 is 488.3 kB, and the
    // sum of 3,500,000 bytes is 3.34 MB.
    EXPECT_EQ(rows[0],
              (std::vector<std::string>{DayLabel(today), "2.86 MB", "488.3 kB", "3.34 MB"}));
    EXPECT_EQ(rows[1][0], DayLabel(AddDays(today, -1)));
    // Covers both days: 2,001,000 + 3,500,000 = 5,501,000 bytes, or 5.25 MB.
    EXPECT_EQ(Text(Part(TWinHistoryDialog::Total)), "Total: 5.25 MB");
    EXPECT_EQ(Text(Part(TWinHistoryDialog::Limit)), "");
}

TEST_F(WinHistoryDialog, TabsAndTheAdapterChoiceFillTheListAnew) {
    ChooseTab(0); // hours
    auto rows = ListRows(Part(TWinHistoryDialog::List));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], HourLabel(zone.Local(now - now % 3600)));
    ChooseAdapter(1);
    // The hours tab stays chosen when the adapter changes, and wlan0 has no hour rows.
    EXPECT_EQ(ListRows(Part(TWinHistoryDialog::List)).size(), 0u);
    EXPECT_EQ(Text(Part(TWinHistoryDialog::Total)), "no traffic recorded");
    ChooseTab(1); // days of the Wi-Fi adapter
    rows = ListRows(Part(TWinHistoryDialog::List));
    ASSERT_EQ(rows.size(), 1u);
    // 7,000 + 8,000 = 15,000 bytes, divided by 1024.
    EXPECT_EQ(rows[0][3], "14.6 kB");
}

TEST_F(WinHistoryDialog, ADataLimitAddsTheBillingPeriodsAndItsLine) {
    ASSERT_TRUE(source.SetQuota("eth0", QuotaSetting{10'000'000, QuotaDirection::Total, 1}));
    // Shown again: the one window, filled anew.
    EXPECT_EQ(TWinHistoryDialog::Show(nullptr, source, zone), window);
    EXPECT_EQ(TabCtrl_GetItemCount(Part(TWinHistoryDialog::Tabs)), 4);
    // 10,000,000 bytes are 9.54 MB. Only the limit's part of the line is matched, since the rest
    // depends on the day the test runs.
    EXPECT_NE(Text(Part(TWinHistoryDialog::Limit)).find(" / 9.54 MB "), std::string::npos);
    EXPECT_EQ(Text(Part(TWinHistoryDialog::LimitPeriod)).rfind("Billing period ", 0), 0u);
}

// The limit is set in the window: on, in gigabytes, what counts and the period's first day;
// a number that is no limit, or a store that refuses, leaves it and says so.
TEST_F(WinHistoryDialog, TheLimitIsSetInTheWindow) {
    // BM_CLICK is sent, not posted, so the dialog has finished handling the click when the call
    // returns and the checks can follow directly.
    const auto click = [this](TWinHistoryDialog::Part part) {
        SendMessageW(Part(part), BM_CLICK, 0, 0);
    };
    EXPECT_EQ(Text(Part(TWinHistoryDialog::LimitGB)), "100.0");
    EXPECT_FALSE(IsWindowEnabled(Part(TWinHistoryDialog::LimitGB))) << "off until checked";
    click(TWinHistoryDialog::LimitOn);
    EXPECT_TRUE(IsWindowEnabled(Part(TWinHistoryDialog::LimitGB)));
    SetWindowTextW(Part(TWinHistoryDialog::LimitGB), L"abc");
    click(TWinHistoryDialog::LimitApply);
    EXPECT_FALSE(source.Quota("eth0").has_value());
    EXPECT_TRUE(IsWindowVisible(Part(TWinHistoryDialog::LimitProblem)));
    EXPECT_EQ(Text(Part(TWinHistoryDialog::LimitProblem)),
              "The limit is a number of gigabytes, such as 100 or 2.5.");

    SetWindowTextW(Part(TWinHistoryDialog::LimitGB), L"2.5");
    // No CBN_SELCHANGE is sent here, so Apply has to take the direction from the combo box's
    // current selection. Index 0 is Down.
    SendMessageW(Part(TWinHistoryDialog::LimitDirection), CB_SETCURSEL, 0, 0);
    SendMessageW(Part(TWinHistoryDialog::LimitStartArrows), UDM_SETPOS32, 0, 15);
    click(TWinHistoryDialog::LimitApply);
    // 2.5 GB written as whole-number arithmetic, five halves of a gigabyte, so the comparison is
    // exact.
    EXPECT_EQ(source.Quota("eth0"), (QuotaSetting{5 * kBytesPerGB / 2, QuotaDirection::Down, 15}));
    EXPECT_FALSE(IsWindowVisible(Part(TWinHistoryDialog::LimitProblem)));
    EXPECT_NE(Text(Part(TWinHistoryDialog::Limit)).find(" / 2.50 GB "), std::string::npos);
    EXPECT_EQ(TabCtrl_GetItemCount(Part(TWinHistoryDialog::Tabs)), 4);

    source.refuseWrites = true;
    click(TWinHistoryDialog::LimitOn); // off
    click(TWinHistoryDialog::LimitApply);
    EXPECT_TRUE(IsWindowVisible(Part(TWinHistoryDialog::LimitProblem)));
    EXPECT_EQ(Text(Part(TWinHistoryDialog::LimitProblem)), "The data limit could not be saved.");
    // Turning the limit off is a write too, so a refusing store keeps the old limit.
    EXPECT_TRUE(source.Quota("eth0").has_value());
}

} // namespace
