/*
 * Runs the traffic history window as a modeless dialog made from an empty template. Show passes a
 * new HistoryDialog to WM_INITDIALOG, which stores the pointer in DWLP_USER, makes the controls,
 * lays them out and only then starts the presenter. From there DialogProcedure turns control
 * events into presenter calls, and the presenter holds the dialog as its IHistoryControls to fill
 * the controls and read the limit editor. The stored pointer also tells Current that a window is
 * alive; WM_NCDESTROY clears it and deletes the object.
 */
#include "history/win/WinHistoryDialog.h"

#include "history/HistoryPresenter.h"
#include "platform/win/DialogLibraries.h"
#include "platform/win/ModelessDialogs.h"
#include "platform/win/WideText.h"

#include <array>
#include <string>

#include <windows.h>

#include <commctrl.h>

namespace brennix {

namespace {

using brennix::Utf8ToWide;

void SetText(HWND control, const std::string& text) {
    SetWindowTextW(control, Utf8ToWide(text).c_str());
}

// The reported length leaves out the terminator, so one more character is reserved for it, and the
// text is then cut to the count really copied. A box holding "12" gives length 2, a buffer of 3
// and a result of 2 characters; an empty box gives an empty string.
std::string WindowText(HWND control) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return brennix::WideToUtf8(text);
}

// The list's column widths, in the order of the presenter's columns.
constexpr std::array<int, 4> kColumnWidths = {170, 100, 100, 100};

// One window's controls and its presenter; the window owns it from WM_INITDIALOG to
// WM_NCDESTROY.
class HistoryDialog final : public history::IHistoryControls {
public:
    // The presenter receives this object while `window` is still null, so the controls can be
    // reached only after WM_INITDIALOG has set it and MakeParts has run.
    HistoryDialog(history::IHistorySource& source, const history::ITimeZone& zone)
        : presenter(source, zone, history::WallClockUtc, *this) {}

    // Looks the control up by its id at each call; null until MakeParts has made it.
    HWND Part(TWinHistoryDialog::Part part) const { return GetDlgItem(window, part); }
    void MakeParts();
    void Layout();

    void ShowCaptions(const history::HistoryCaptions& captions) override;
    void ShowAdapters(const std::vector<std::string>& names, int chosen) override;
    void ShowTabs(const std::vector<std::string>& captions, int chosen) override;
    void ShowRows(const std::vector<history::HistoryTableRow>& rows) override;
    void ShowTotal(const std::string& text) override;
    void ShowLimitLine(const history::LimitLine& line) override;
    void SetLimitEditor(const history::LimitEditorValues& values) override;
    history::LimitEditorValues LimitEditor() override;
    void EnableLimitEditor(bool editable, bool fields) override;
    void ShowLimitMessage(const std::string& text) override;

    HWND window = nullptr;
    history::THistoryPresenter presenter;
};

// Columns are inserted without clearing, so this expects a list that has none yet. A report list
// shows no rows without columns.
void HistoryDialog::ShowCaptions(const history::HistoryCaptions& captions) {
    SetText(window, captions.title);
    SetText(Part(TWinHistoryDialog::AdapterLabel), captions.adapter);
    const HWND list = Part(TWinHistoryDialog::List);
    for (std::size_t i = 0; i < captions.columns.size(); ++i) {
        // The structure wants a writable pointer, so the text lives in a local string, which must
        // last until SendMessageW returns.
        std::wstring caption = Utf8ToWide(captions.columns[i]);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        // A list view keeps its first column left-aligned whatever is asked for.
        column.fmt = i == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT;
        // Columns beyond the table take its last width: for i = 5 the index becomes 3, which gives
        // 100.
        column.cx = kColumnWidths[std::min(i, kColumnWidths.size() - 1)];
        column.pszText = caption.data();
        SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
    SetText(Part(TWinHistoryDialog::LimitBox), captions.limitBox);
    SetText(Part(TWinHistoryDialog::LimitOn), captions.limitOn);
    SetText(Part(TWinHistoryDialog::LimitUnit), captions.limitUnit);
    const HWND direction = Part(TWinHistoryDialog::LimitDirection);
    SendMessageW(direction, CB_RESETCONTENT, 0, 0);
    // An entry's position stands for its QuotaDirection value: SetLimitEditor selects by that
    // value and LimitEditor casts the position back. The captions must therefore come in the
    // enum's order, and the combo box must not sort them.
    for (const std::string& counted : captions.directions) {
        SendMessageW(direction, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(Utf8ToWide(counted).c_str()));
    }
    SetText(Part(TWinHistoryDialog::LimitStartLabel), captions.startDay);
    SetText(Part(TWinHistoryDialog::LimitApply), captions.apply);
}

// Rebuilds the list and selects `chosen`; -1 leaves nothing selected. CB_SETCURSEL sends no
// CBN_SELCHANGE, so filling the box does not come back as AdapterChosen.
void HistoryDialog::ShowAdapters(const std::vector<std::string>& names, int chosen) {
    const HWND adapters = Part(TWinHistoryDialog::Adapters);
    SendMessageW(adapters, CB_RESETCONTENT, 0, 0);
    for (const std::string& name : names) {
        SendMessageW(adapters, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Utf8ToWide(name).c_str()));
    }
    SendMessageW(adapters, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

// Positions in `captions` are the numbers that TabChosen later receives. Selecting a tab by
// message sends no TCN_SELCHANGE, so this does not call the presenter again.
void HistoryDialog::ShowTabs(const std::vector<std::string>& captions, int chosen) {
    const HWND tabs = Part(TWinHistoryDialog::Tabs);
    TabCtrl_DeleteAllItems(tabs);
    for (std::size_t i = 0; i < captions.size(); ++i) {
        std::wstring caption = Utf8ToWide(captions[i]);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        SendMessageW(tabs, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    TabCtrl_SetCurSel(tabs, chosen);
}

void HistoryDialog::ShowRows(const std::vector<history::HistoryTableRow>& rows) {
    const HWND list = Part(TWinHistoryDialog::List);
    // Painting is held back while the rows are replaced, which avoids a redraw for each cell. It
    // has to be turned on again below, so no return may come in between.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(list);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t column = 0; column < rows[i].cells.size(); ++column) {
            std::wstring text = Utf8ToWide(rows[i].cells[column]);
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = static_cast<int>(i);
            item.iSubItem = static_cast<int>(column);
            item.pszText = text.data();
            // Cell 0 creates the item and the later cells fill its subitems, so the cells must go
            // in from left to right. A row 2 with four cells is one insert at item 2, then three
            // sets for subitems 1 to 3. A row without cells would create no item and put the
            // numbers of the rows after it out of step.
            SendMessageW(list, column == 0 ? LVM_INSERTITEMW : LVM_SETITEMW, 0,
                         reinterpret_cast<LPARAM>(&item));
        }
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
}

void HistoryDialog::ShowTotal(const std::string& text) {
    SetText(Part(TWinHistoryDialog::Total), text);
}

void HistoryDialog::ShowLimitLine(const history::LimitLine& line) {
    SetText(Part(TWinHistoryDialog::Limit), line.usage);
    SetText(Part(TWinHistoryDialog::LimitPeriod), line.period);
}

// Setting the check, the text and the selection by message raises none of the events that
// DialogProcedure passes on, so the presenter can call this without being called back.
void HistoryDialog::SetLimitEditor(const history::LimitEditorValues& values) {
    SendMessageW(Part(TWinHistoryDialog::LimitOn), BM_SETCHECK,
                 values.on ? BST_CHECKED : BST_UNCHECKED, 0);
    SetText(Part(TWinHistoryDialog::LimitGB), values.limit);
    SendMessageW(Part(TWinHistoryDialog::LimitDirection), CB_SETCURSEL,
                 static_cast<WPARAM>(values.direction), 0);
    // The arrows hold the day and write it into their buddy box. Values outside their range go to
    // the nearest end: 0 becomes 1 and 40 becomes 31.
    SendMessageW(Part(TWinHistoryDialog::LimitStartArrows), UDM_SETPOS32, 0, values.startDay);
}

history::LimitEditorValues HistoryDialog::LimitEditor() {
    // CB_GETCURSEL gives -1 when nothing is selected; below, that reads as Total instead of being
    // cast to a direction that does not exist.
    const auto direction =
        SendMessageW(Part(TWinHistoryDialog::LimitDirection), CB_GETCURSEL, 0, 0);
    // The limit is passed on as typed, neither parsed nor checked here. The day is asked of the
    // arrows, so the box's text needs no parsing.
    return history::LimitEditorValues{
        SendMessageW(Part(TWinHistoryDialog::LimitOn), BM_GETCHECK, 0, 0) == BST_CHECKED,
        WindowText(Part(TWinHistoryDialog::LimitGB)),
        direction < 0 ? history::QuotaDirection::Total
                      : static_cast<history::QuotaDirection>(direction),
        static_cast<int>(
            SendMessageW(Part(TWinHistoryDialog::LimitStartArrows), UDM_GETPOS32, 0, 0))};
}

// The two flags are applied independently: (true, false) leaves the check box and the apply button
// usable while the values are greyed out.
void HistoryDialog::EnableLimitEditor(bool editable, bool fields) {
    for (const auto part : {TWinHistoryDialog::LimitOn, TWinHistoryDialog::LimitApply}) {
        EnableWindow(Part(part), editable ? TRUE : FALSE);
    }
    for (const auto part :
         {TWinHistoryDialog::LimitGB, TWinHistoryDialog::LimitDirection,
          TWinHistoryDialog::LimitStartDay, TWinHistoryDialog::LimitStartArrows}) {
        EnableWindow(Part(part), fields ? TRUE : FALSE);
    }
}

void HistoryDialog::ShowLimitMessage(const std::string& text) {
    SetText(Part(TWinHistoryDialog::LimitProblem), text);
    // SW_SHOWNA shows the message without activating it, so the keyboard stays where the user is
    // typing. An empty text hides the line.
    ShowWindow(Part(TWinHistoryDialog::LimitProblem), text.empty() ? SW_HIDE : SW_SHOWNA);
}

// Lays the parts out in the client area: the adapter choice and the tabs on top, the list
// below them, then the total, and the data limit in its box at the bottom.
void HistoryDialog::Layout() {
    RECT client{};
    GetClientRect(window, &client);
    const int margin = 8;
    const int width = client.right - 2 * margin;
    MoveWindow(Part(TWinHistoryDialog::AdapterLabel), margin, margin + 4, 60, 18, TRUE);
    // For a combo box the height includes its dropped list, so 200 sets how far it opens and not
    // the height of the closed box.
    MoveWindow(Part(TWinHistoryDialog::Adapters), margin + 64, margin, width - 64, 200, TRUE);
    MoveWindow(Part(TWinHistoryDialog::Tabs), margin, margin + 30, width, 26, TRUE);
    const int listTop = margin + 60;
    const int bottom = client.bottom - margin;
    // The box is 134 high to hold its rows: the last one, the problem line, starts at box + 60 +
    // 54 = box + 114 and ends at box + 130, 4 pixels above the bottom edge. A new row needs a
    // larger number here.
    const int box = bottom - 134;
    // The list takes whatever height is left. With a client height of 400, bottom is 392, box 258
    // and listTop 68, so the list is 164 high and ends at 232; the total then runs from 236 to
    // 254, just above the box.
    MoveWindow(Part(TWinHistoryDialog::List), margin, listTop, width, box - 26 - listTop, TRUE);
    MoveWindow(Part(TWinHistoryDialog::Total), margin, box - 22, width, 18, TRUE);
    MoveWindow(Part(TWinHistoryDialog::LimitBox), margin, box, width, bottom - box, TRUE);
    // Inside the box: the line and its period, the editor (on, the limit, its unit and what
    // counts in one line, the period's first day and apply in the next), what went wrong.
    const int inner = margin + 8;
    const int innerWidth = width - 16;
    MoveWindow(Part(TWinHistoryDialog::Limit), inner, box + 18, innerWidth, 18, TRUE);
    MoveWindow(Part(TWinHistoryDialog::LimitPeriod), inner, box + 38, innerWidth, 18, TRUE);
    const int line = box + 60;
    MoveWindow(Part(TWinHistoryDialog::LimitOn), inner, line, 70, 22, TRUE);
    MoveWindow(Part(TWinHistoryDialog::LimitGB), inner + 74, line, 70, 22, TRUE);
    MoveWindow(Part(TWinHistoryDialog::LimitUnit), inner + 148, line + 3, 24, 18, TRUE);
    MoveWindow(Part(TWinHistoryDialog::LimitDirection), inner + 176, line, 150, 200, TRUE);
    MoveWindow(Part(TWinHistoryDialog::LimitStartLabel), inner, line + 28, 150, 20, TRUE);
    MoveWindow(Part(TWinHistoryDialog::LimitStartDay), inner + 154, line + 26, 60, 22, TRUE);
    // The arrows align themselves with their box only when given it: again after it moved.
    SendMessageW(Part(TWinHistoryDialog::LimitStartArrows), UDM_SETBUDDY,
                 reinterpret_cast<WPARAM>(Part(TWinHistoryDialog::LimitStartDay)), 0);
    MoveWindow(Part(TWinHistoryDialog::LimitApply), inner + 230, line + 26, 90, 24, TRUE);
    MoveWindow(Part(TWinHistoryDialog::LimitProblem), inner, line + 54, innerWidth, 16, TRUE);
}

// Makes a control at a token size, since Layout places it afterwards. For a child window the menu
// argument carries the control's id, by which Part finds it and its notifications are told apart.
// The font is a stock object, so nobody has to delete it.
HWND Child(HWND parent, const wchar_t* windowClass, DWORD style, TWinHistoryDialog::Part id) {
    const HWND child = CreateWindowExW(
        0, windowClass, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);
    return child;
}

// The order of creation is also the Tab order, so moving a line here changes how the keyboard
// walks through the window.
void HistoryDialog::MakeParts() {
    // The box first: what lies inside it comes after it in the window's order, and is drawn
    // above it.
    Child(window, WC_BUTTONW, BS_GROUPBOX, TWinHistoryDialog::LimitBox);
    Child(window, WC_STATICW, SS_LEFT, TWinHistoryDialog::AdapterLabel);
    Child(window, WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL,
          TWinHistoryDialog::Adapters);
    Child(window, WC_TABCONTROLW, WS_TABSTOP, TWinHistoryDialog::Tabs);
    // LVS_NOSORTHEADER keeps the column headers from acting as buttons, as no click on them is
    // handled.
    const HWND list = Child(window, WC_LISTVIEWW,
                            LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER | WS_BORDER | WS_TABSTOP,
                            TWinHistoryDialog::List);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    Child(window, WC_STATICW, SS_LEFT, TWinHistoryDialog::Total);
    Child(window, WC_STATICW, SS_LEFT, TWinHistoryDialog::Limit);
    Child(window, WC_STATICW, SS_LEFT, TWinHistoryDialog::LimitPeriod);
    Child(window, WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, TWinHistoryDialog::LimitOn);
    Child(window, WC_EDITW, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, TWinHistoryDialog::LimitGB);
    Child(window, WC_STATICW, SS_LEFT, TWinHistoryDialog::LimitUnit);
    Child(window, WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_TABSTOP, TWinHistoryDialog::LimitDirection);
    Child(window, WC_STATICW, SS_LEFT, TWinHistoryDialog::LimitStartLabel);
    // Read-only, so the day changes only through the arrows and stays within their range.
    Child(window, WC_EDITW, ES_NUMBER | ES_READONLY | WS_BORDER | WS_TABSTOP,
          TWinHistoryDialog::LimitStartDay);
    // UDS_ARROWKEYS lets the up and down keys change the day too. The buddy box is not set here
    // but in Layout.
    const HWND arrows = Child(window, UPDOWN_CLASSW,
                              UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                              TWinHistoryDialog::LimitStartArrows);
    // An up-down control starts with a range from 100 to 0, in which the up arrow counts down;
    // setting 1 to 31 also makes up mean later.
    SendMessageW(arrows, UDM_SETRANGE32, 1, 31);
    Child(window, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, TWinHistoryDialog::LimitApply);
    Child(window, WC_STATICW, SS_LEFT, TWinHistoryDialog::LimitProblem);
}

// Null before WM_INITDIALOG has stored the pointer and again once WM_NCDESTROY has cleared it.
// Only meaningful for windows that run DialogProcedure.
HistoryDialog* DialogOf(HWND window) {
    return reinterpret_cast<HistoryDialog*>(GetWindowLongPtrW(window, DWLP_USER));
}

INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* dialog = reinterpret_cast<HistoryDialog*>(lParam);
        // Stored before the controls are made, because making and moving them can already send
        // messages to this procedure.
        SetWindowLongPtrW(window, DWLP_USER, reinterpret_cast<LONG_PTR>(dialog));
        dialog->window = window;
        dialog->MakeParts();
        dialog->Layout();
        // Last, because the presenter works through the controls, which have to exist by then.
        dialog->presenter.Start();
        return TRUE;
    }
    HistoryDialog* dialog = DialogOf(window);
    // Some messages arrive before WM_INITDIALOG; they are left to the default handling.
    if (dialog == nullptr) {
        return FALSE;
    }
    switch (message) {
    case WM_SIZE:
        dialog->Layout();
        return TRUE;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // The list sends its notifications here as well, so both the sender's id and the code are
        // checked.
        if (header->idFrom == TWinHistoryDialog::Tabs && header->code == TCN_SELCHANGE) {
            dialog->presenter.TabChosen(TabCtrl_GetCurSel(header->hwndFrom));
            return TRUE;
        }
        return FALSE;
    }
    case WM_COMMAND:
        // The low word is the control's id, the high word its notification code, and lParam the
        // control's handle.
        if (LOWORD(wParam) == TWinHistoryDialog::Adapters && HIWORD(wParam) == CBN_SELCHANGE) {
            dialog->presenter.AdapterChosen(
                static_cast<int>(SendMessageW(reinterpret_cast<HWND>(lParam), CB_GETCURSEL, 0, 0)));
            return TRUE;
        }
        // BS_AUTOCHECKBOX has flipped the check before this arrives, so LimitEditor already
        // reports the new state.
        if (LOWORD(wParam) == TWinHistoryDialog::LimitOn && HIWORD(wParam) == BN_CLICKED) {
            dialog->presenter.LimitEditorChanged();
            return TRUE;
        }
        if (LOWORD(wParam) == TWinHistoryDialog::LimitApply && HIWORD(wParam) == BN_CLICKED) {
            dialog->presenter.ApplyClicked();
            return TRUE;
        }
        // Escape arrives as IDCANCEL although no control has that id. A modeless dialog is ended
        // with DestroyWindow; EndDialog is for modal ones.
        if (LOWORD(wParam) == IDCANCEL) {
            DestroyWindow(window);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        DestroyWindow(window);
        return TRUE;
    case WM_DESTROY:
        brennix::RemoveModelessDialog(window);
        return TRUE;
    case WM_NCDESTROY:
        // Cleared before the delete, so that DialogOf cannot return an object that is going away.
        // This is the window's last message, and `dialog` must not be used after it.
        SetWindowLongPtrW(window, DWLP_USER, 0);
        delete dialog;
        return TRUE;
    default:
        return FALSE;
    }
}

// An empty, resizable dialog; its parts are made in WM_INITDIALOG.
struct alignas(4) EmptyDialog {
    // The template format wants the menu, class and title directly after the 18-byte header, here
    // at offsets 18, 20 and 22. A zero word in each means no menu, the standard dialog class and
    // an empty title. The header must start on a 4-byte boundary, hence the alignas.
    DLGTEMPLATE dialog;
    WORD menu = 0;
    WORD windowClass = 0;
    WORD title = 0;
};

// The procedure is compared first, because DWLP_USER holds a HistoryDialog only in windows that
// run it. Returning FALSE ends the enumeration at the first match.
BOOL CALLBACK FindHistoryWindow(HWND window, LPARAM found) {
    if (GetWindowLongPtrW(window, DWLP_DLGPROC) == reinterpret_cast<LONG_PTR>(&DialogProcedure) &&
        DialogOf(window) != nullptr) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

HWND__* TWinHistoryDialog::Show(HWND__* owner, history::IHistorySource& source,
                                const history::ITimeZone& zone) {
    // A window that is already there keeps the owner, source and zone it was made with; the
    // arguments of this call are not used.
    if (const HWND shown = Current()) {
        DialogOf(shown)->presenter.Refresh();
        ShowWindow(shown, SW_SHOWNORMAL);
        SetForegroundWindow(shown);
        return shown;
    }
    // Runs once, at the first window: the list, tab and up-down classes must be registered before
    // MakeParts creates controls of them.
    static const bool controls = [] {
        INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX),
                                  ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_STANDARD_CLASSES |
                                      ICC_UPDOWN_CLASS};
        return brennix::InitCommonControlsOnDemand(&init) != FALSE;
    }();
    (void)controls;
    // Ownership goes along in lParam: once WM_INITDIALOG has stored the pointer, WM_NCDESTROY
    // deletes the object.
    auto* dialog = new HistoryDialog(source, zone);
    EmptyDialog empty{};
    // Without WS_VISIBLE the window stays hidden until ShowWindow below, when its controls are
    // filled. DS_SETFONT is left out too, as it would require font data after the title.
    empty.dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                         WS_MAXIMIZEBOX | DS_CENTER | DS_MODALFRAME;
    // Dialog units, not pixels: 300 is 75 average character widths and 250 a little over 31
    // character heights of the dialog's font.
    empty.dialog.cx = 300;
    empty.dialog.cy = 250;
    const HWND window =
        CreateDialogIndirectParamW(GetModuleHandleW(nullptr), &empty.dialog, owner, DialogProcedure,
                                   reinterpret_cast<LPARAM>(dialog));
    if (window == nullptr) {
        // No window was made, so none took the dialog over.
        delete dialog;
        return nullptr;
    }
    // Tab and Escape reach it through the message loops.
    brennix::AddModelessDialog(window);
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    return window;
}

// Searches only the calling thread's windows, so a call from another thread than the one that made
// the window gives null.
HWND__* TWinHistoryDialog::Current() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindHistoryWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

} // namespace brennix
