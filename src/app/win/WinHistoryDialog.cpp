/*
 * Shows recorded traffic in a single modeless dialog and edits the data limit of the adapter on
 * show. Show allocates the shared state g_state and creates the dialog, whose WM_INITDIALOG makes
 * the controls, places them, fills them and loads the limit editor, in that order. A choice of tab
 * or adapter changes the stored request, and Fill then builds a new view and rewrites the controls
 * from it. The editor is separate: Fill leaves it alone, LoadLimitEditor sets it from the source
 * and ApplyLimit writes it back. WM_DESTROY frees the state, so the next Show starts afresh.
 */
#include "app/win/WinHistoryDialog.h"

#include "history/HistoryView.h"
#include "history/LimitText.h"
#include "platform/win/DialogLibraries.h"
#include "platform/win/ModelessDialogs.h"
#include "platform/win/WideText.h"
#include "traffic/FormatBytes.h"

#include <array>
#include <ctime>
#include <string>

#include <windows.h>

#include <commctrl.h>

namespace {

using brennix::Utf8ToWide;
namespace history = brennix::history;

struct DialogState {
    // Source and zone are borrowed, not owned; deleting the state leaves them alone.
    history::IHistorySource* source = nullptr;
    const history::ITimeZone* zone = nullptr;
    // Holds the chosen tab and adapter from one fill to the next.
    history::HistoryRequest request;
    // The view the controls were last filled from. Selection indexes read from the controls are
    // looked up in it, so the two must change together.
    history::HistoryView view;
    HWND window = nullptr;
};

// Set by Show before the dialog is created and cleared in WM_DESTROY. Being non-null is what marks
// a window as already there.
DialogState* g_state = nullptr;

// Needs g_state and its window, so it can be used only once WM_INITDIALOG has stored the window.
HWND Part(TWinHistoryDialog::Part part) {
    return GetDlgItem(g_state->window, part);
}

void SetText(HWND control, const std::string& text) {
    SetWindowTextW(control, Utf8ToWide(text).c_str());
}

std::string WindowText(HWND control) {
    // One character more than the text for the terminating null, which GetWindowTextW writes but
    // doesn't count. For "2.5" the buffer has 4 characters and is cut back to 3.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return brennix::WideToUtf8(text);
}

std::string ShownAdapterKey() {
    // A negative adapter index means that none is shown. The empty key stands for that in the
    // callers, which then neither ask for a limit nor store one.
    const history::HistoryView& view = g_state->view;
    return view.adapter < 0 ? std::string()
                            : view.adapters[static_cast<std::size_t>(view.adapter)].key;
}

// The editor's parts that follow its check box.
void EnableLimitEditor(bool on) {
    for (const auto part :
         {TWinHistoryDialog::LimitGB, TWinHistoryDialog::LimitDirection,
          TWinHistoryDialog::LimitStartDay, TWinHistoryDialog::LimitStartArrows}) {
        EnableWindow(Part(part), on ? TRUE : FALSE);
    }
}

// The shown adapter's stored limit in the editor; 100 GB from the first day when it has none.
void LoadLimitEditor() {
    const std::string key = ShownAdapterKey();
    const std::optional<history::QuotaSetting> quota =
        key.empty() ? std::nullopt : g_state->source->Quota(key);
    // A stored limit of zero bytes counts as no limit, so the editor then shows the default values
    // with the box unchecked.
    const bool on = quota && quota->limitBytes > 0;
    const history::QuotaSetting shown =
        on ? *quota : history::QuotaSetting{100 * history::kBytesPerGB};
    SendMessageW(Part(TWinHistoryDialog::LimitOn), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED,
                 0);
    SetText(Part(TWinHistoryDialog::LimitGB),
            history::LimitText(shown.limitBytes, brennix::DisplayDecimalPoint()));
    // The direction's number is used as the list index, and ApplyLimit casts the index back. The
    // entries added in MakeParts must therefore keep the order of the enumeration.
    SendMessageW(Part(TWinHistoryDialog::LimitDirection), CB_SETCURSEL,
                 static_cast<WPARAM>(shown.direction), 0);
    // Only the arrows are set: through UDS_SETBUDDYINT they write the day into the box beside
    // them.
    SendMessageW(Part(TWinHistoryDialog::LimitStartArrows), UDM_SETPOS32, 0, shown.periodStartDay);
    // A message left from an earlier attempt may concern another adapter, so loading clears it
    // away.
    ShowWindow(Part(TWinHistoryDialog::LimitProblem), SW_HIDE);
    // Without an adapter there is nothing to store a limit for, so the check box and the button
    // are disabled too, not just the fields.
    EnableWindow(Part(TWinHistoryDialog::LimitOn), key.empty() ? FALSE : TRUE);
    EnableWindow(Part(TWinHistoryDialog::LimitApply), key.empty() ? FALSE : TRUE);
    EnableLimitEditor(on);
}

// Stores the editor's limit for the shown adapter; a limit that could not be stored, or a
// number that is no limit, stays in the editor and is said below it.
void ApplyLimit() {
    const std::string key = ShownAdapterKey();
    if (key.empty()) {
        return;
    }
    // Stays empty when the box is unchecked, and SetQuota then receives no limit at all, whatever
    // the disabled fields still hold.
    std::optional<history::QuotaSetting> quota;
    if (SendMessageW(Part(TWinHistoryDialog::LimitOn), BM_GETCHECK, 0, 0) == BST_CHECKED) {
        const auto bytes = history::LimitBytesFromText(WindowText(Part(TWinHistoryDialog::LimitGB)),
                                                       brennix::DisplayDecimalPoint());
        const auto direction =
            SendMessageW(Part(TWinHistoryDialog::LimitDirection), CB_GETCURSEL, 0, 0);
        // CB_GETCURSEL gives -1 when nothing is selected. Returning here leaves the stored limit
        // as it was and the typed text in place for correction.
        if (!bytes || direction < 0) {
            SetText(Part(TWinHistoryDialog::LimitProblem),
                    "The limit is a number of gigabytes, such as 100 or 2.5.");
            ShowWindow(Part(TWinHistoryDialog::LimitProblem), SW_SHOWNA);
            return;
        }
        quota = history::QuotaSetting{
            *bytes, static_cast<history::QuotaDirection>(direction),
            static_cast<int>(
                SendMessageW(Part(TWinHistoryDialog::LimitStartArrows), UDM_GETPOS32, 0, 0))};
    }
    const bool stored = g_state->source->SetQuota(key, quota);
    // The text is set in either case but shown only on failure. Success hides the label, which
    // also removes the complaint about an earlier bad number.
    SetText(Part(TWinHistoryDialog::LimitProblem), "The data limit could not be saved.");
    ShowWindow(Part(TWinHistoryDialog::LimitProblem), stored ? SW_HIDE : SW_SHOWNA);
}

// Fills every part from a fresh view of the history.
void Fill() {
    DialogState& state = *g_state;
    // Time and decimal point are read anew at each fill, so a window left open follows the clock
    // and a changed number format.
    state.request.nowUtc = static_cast<std::int64_t>(std::time(nullptr));
    state.request.decimalPoint = std::string(brennix::DisplayDecimalPoint());
    // The view is replaced before any control is touched, because the captions, rows and indexes
    // below all come from it.
    state.view = history::BuildHistoryView(*state.source, *state.zone, state.request);

    const HWND tabs = Part(TWinHistoryDialog::Tabs);
    TabCtrl_DeleteAllItems(tabs);
    for (std::size_t i = 0; i < state.view.tabs.size(); ++i) {
        std::wstring caption = Utf8ToWide(history::TabCaption(state.view.tabs[i]));
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        SendMessageW(tabs, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
        // Deleting the tabs lost the selection. It is set from the tab the view says it shows, not
        // from the request. TabCtrl_SetCurSel sends no TCN_SELCHANGE, so this doesn't start
        // another fill.
        if (state.view.tabs[i] == state.view.tab) {
            TabCtrl_SetCurSel(tabs, static_cast<int>(i));
        }
    }

    const HWND adapters = Part(TWinHistoryDialog::Adapters);
    SendMessageW(adapters, CB_RESETCONTENT, 0, 0);
    for (const history::AdapterInfo& adapter : state.view.adapters) {
        // The temporary wide string lives until SendMessageW returns, and the combo box keeps its
        // own copy.
        SendMessageW(adapters, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(Utf8ToWide(adapter.name).c_str()));
    }
    // An index of -1 clears the selection. Setting it from code sends no CBN_SELCHANGE, so Fill
    // isn't entered again.
    SendMessageW(adapters, CB_SETCURSEL, static_cast<WPARAM>(state.view.adapter), 0);

    const HWND list = Part(TWinHistoryDialog::List);
    // Redrawing is off while the rows are replaced, so the list is painted once at the end and not
    // after each cell.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(list);
    for (std::size_t i = 0; i < state.view.rows.size(); ++i) {
        const history::HistoryRow& row = state.view.rows[i];
        // The order of the columns made in MakeParts.
        const std::array<std::string, 4> cells = {row.label, row.downText, row.upText,
                                                  row.totalText};
        for (std::size_t column = 0; column < cells.size(); ++column) {
            std::wstring text = Utf8ToWide(cells[column]);
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = static_cast<int>(i);
            item.iSubItem = static_cast<int>(column);
            item.pszText = text.data();
            // A row exists only after its column 0 has been inserted; the other columns are set on
            // that item. Each row thus takes one insert and three sets.
            SendMessageW(list, column == 0 ? LVM_INSERTITEMW : LVM_SETITEMW, 0,
                         reinterpret_cast<LPARAM>(&item));
        }
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);

    SetText(Part(TWinHistoryDialog::Total), state.view.rows.empty()
                                                ? "No traffic recorded yet."
                                                : "Total: " + state.view.totalText);
    // An empty string wipes the line left by an adapter that had a limit.
    SetText(Part(TWinHistoryDialog::Limit),
            state.view.quota.shown
                ? "Data limit: " + state.view.quota.text + " (" + state.view.quota.period + ")"
                : std::string());
}

// Lays the parts out in the client area: the adapter choice and the tabs on top, the list
// below them, the total and the data-limit line at the bottom.
void Layout() {
    RECT client{};
    GetClientRect(g_state->window, &client);
    const int margin = 8;
    const int width = client.right - 2 * margin;
    // For a drop-down combo box the height includes the opened list, so 200 is the room for the
    // choices and not the height of the closed box. The same holds for the direction box below.
    MoveWindow(Part(TWinHistoryDialog::Adapters), margin, margin, width, 200, TRUE);
    MoveWindow(Part(TWinHistoryDialog::Tabs), margin, margin + 30, width, 26, TRUE);
    const int listTop = margin + 60;
    const int bottom = client.bottom - margin;
    // The list takes what the fixed lines leave. In a client area 400 high, bottom is 392 and
    // listTop 68, so the list is 212 high and ends at 280, 4 pixels above the total at 284.
    MoveWindow(Part(TWinHistoryDialog::List), margin, listTop, width, bottom - 112 - listTop, TRUE);
    MoveWindow(Part(TWinHistoryDialog::Total), margin, bottom - 108, width, 18, TRUE);
    MoveWindow(Part(TWinHistoryDialog::Limit), margin, bottom - 88, width, 18, TRUE);
    // The editor: on, gigabytes and what counts in one line, the period's first day and
    // apply in the next, what went wrong below.
    const int line = bottom - 66;
    MoveWindow(Part(TWinHistoryDialog::LimitOn), margin, line, 70, 22, TRUE);
    MoveWindow(Part(TWinHistoryDialog::LimitGB), margin + 74, line, 80, 22, TRUE);
    MoveWindow(Part(TWinHistoryDialog::LimitDirection), margin + 160, line, 160, 200, TRUE);
    MoveWindow(Part(TWinHistoryDialog::LimitStartLabel), margin, line + 28, 150, 20, TRUE);
    MoveWindow(Part(TWinHistoryDialog::LimitStartDay), margin + 154, line + 26, 60, 22, TRUE);
    // The arrows align themselves with their box only when given it: again after it moved.
    SendMessageW(Part(TWinHistoryDialog::LimitStartArrows), UDM_SETBUDDY,
                 reinterpret_cast<WPARAM>(Part(TWinHistoryDialog::LimitStartDay)), 0);
    MoveWindow(Part(TWinHistoryDialog::LimitApply), margin + 230, line + 26, 90, 24, TRUE);
    // This starts at bottom - 14 and is 18 high, so it reaches 4 pixels into the margin of 8 and
    // still fits the client area.
    MoveWindow(Part(TWinHistoryDialog::LimitProblem), margin, line + 52, width, 18, TRUE);
}

HWND Child(HWND parent, const wchar_t* windowClass, DWORD style, TWinHistoryDialog::Part id) {
    // The id travels in the menu argument, as Windows expects for child windows, and is what
    // GetDlgItem finds the control by. The size of 10 by 10 is a placeholder until Layout runs.
    const HWND child = CreateWindowExW(
        0, windowClass, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    // Controls made by hand start with the old system font, so each is given one. It is a stock
    // object and need not be deleted.
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);
    return child;
}

void MakeParts(HWND window) {
    Child(window, WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL,
          TWinHistoryDialog::Adapters);
    Child(window, WC_TABCONTROLW, WS_TABSTOP, TWinHistoryDialog::Tabs);
    const HWND list = Child(window, WC_LISTVIEWW,
                            LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER | WS_BORDER | WS_TABSTOP,
                            TWinHistoryDialog::List);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    const std::array<std::pair<const wchar_t*, int>, 4> columns = {
        {{L"Period", 170}, {L"Download", 100}, {L"Upload", 100}, {L"Total", 100}}};
    for (std::size_t i = 0; i < columns.size(); ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        // The amounts are right-aligned so that their digits line up; the period label is text and
        // stays left.
        column.fmt = i == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT;
        column.cx = columns[i].second;
        column.pszText = const_cast<wchar_t*>(columns[i].first);
        SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
    Child(window, WC_STATICW, SS_LEFT, TWinHistoryDialog::Total);
    Child(window, WC_STATICW, SS_LEFT, TWinHistoryDialog::Limit);

    SetText(Child(window, WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, TWinHistoryDialog::LimitOn),
            "&Limit");
    Child(window, WC_EDITW, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, TWinHistoryDialog::LimitGB);
    const HWND direction = Child(window, WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_TABSTOP,
                                 TWinHistoryDialog::LimitDirection);
    // In the order of QuotaDirection.
    for (const wchar_t* counted : {L"GB of download", L"GB of upload", L"GB of both"}) {
        SendMessageW(direction, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(counted));
    }
    SetText(Child(window, WC_STATICW, SS_LEFT, TWinHistoryDialog::LimitStartLabel),
            "period starts on &day");
    // Read-only, so the day changes only through the arrows, whose range of 1 to 31 then holds
    // without checking what was typed.
    Child(window, WC_EDITW, ES_NUMBER | ES_READONLY | WS_BORDER | WS_TABSTOP,
          TWinHistoryDialog::LimitStartDay);
    // The style has no UDS_AUTOBUDDY, so the arrows belong to no box until Layout names one.
    const HWND arrows = Child(window, UPDOWN_CLASSW,
                              UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                              TWinHistoryDialog::LimitStartArrows);
    SendMessageW(arrows, UDM_SETRANGE32, 1, 31);
    SetText(Child(window, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, TWinHistoryDialog::LimitApply),
            "A&pply");
    Child(window, WC_STATICW, SS_LEFT, TWinHistoryDialog::LimitProblem);
}

INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        // Stored before anything else, since Part looks up every control through it.
        g_state->window = window;
        SetWindowTextW(window, L"Brennix traffic history");
        MakeParts(window);
        // Layout gives the arrows their box, which must happen before LoadLimitEditor sets the
        // day. Fill must also come before that, as the editor asks the view which adapter is
        // shown.
        Layout();
        Fill();
        LoadLimitEditor();
        return TRUE;
    case WM_SIZE:
        // WM_SIZE can arrive while the dialog is being created, before its window is stored and
        // its parts exist; such a message is passed over.
        if (g_state != nullptr && g_state->window == window) {
            Layout();
        }
        return TRUE;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom == TWinHistoryDialog::Tabs && header->code == TCN_SELCHANGE) {
            const int chosen = TabCtrl_GetCurSel(header->hwndFrom);
            // TabCtrl_GetCurSel gives -1 without a selection, and the index has to lie within the
            // view the tabs were made from.
            if (chosen >= 0 && static_cast<std::size_t>(chosen) < g_state->view.tabs.size()) {
                g_state->request.tab = g_state->view.tabs[static_cast<std::size_t>(chosen)];
                Fill();
            }
            return TRUE;
        }
        return FALSE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == TWinHistoryDialog::Adapters && HIWORD(wParam) == CBN_SELCHANGE) {
            const auto chosen = SendMessageW(reinterpret_cast<HWND>(lParam), CB_GETCURSEL, 0, 0);
            if (chosen >= 0 && static_cast<std::size_t>(chosen) < g_state->view.adapters.size()) {
                // The key is kept and not the index, so the choice still means the same adapter if
                // a later view lists them in another order.
                g_state->request.adapterKey =
                    g_state->view.adapters[static_cast<std::size_t>(chosen)].key;
                Fill();
                // The editor is reloaded only when the adapter changes. A change of tab keeps a
                // limit that has been typed but not applied.
                LoadLimitEditor();
            }
            return TRUE;
        }
        if (LOWORD(wParam) == TWinHistoryDialog::LimitOn && HIWORD(wParam) == BN_CLICKED) {
            // This only enables or greys the fields. Nothing is stored until Apply is pressed.
            EnableLimitEditor(SendMessageW(Part(TWinHistoryDialog::LimitOn), BM_GETCHECK, 0, 0) ==
                              BST_CHECKED);
            return TRUE;
        }
        if (LOWORD(wParam) == TWinHistoryDialog::LimitApply && HIWORD(wParam) == BN_CLICKED) {
            ApplyLimit();
            // Brings the limit line and the tabs up to date with what was stored. The editor isn't
            // reloaded, so a refused entry and its message stay visible.
            Fill();
            return TRUE;
        }
        // Escape arrives as IDCANCEL through the dialog's keyboard handling.
        if (LOWORD(wParam) == IDCANCEL) {
            DestroyWindow(window);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        // A modeless dialog is ended with DestroyWindow; EndDialog is for modal ones.
        DestroyWindow(window);
        return TRUE;
    case WM_DESTROY:
        // Every way of closing ends here, so the message loops forget the window and its state is
        // freed in one place.
        brennix::RemoveModelessDialog(window);
        if (g_state != nullptr && g_state->window == window) {
            delete g_state;
            g_state = nullptr;
        }
        return TRUE;
    default:
        return FALSE;
    }
}

// An empty, resizable dialog; its parts are made in WM_INITDIALOG.
struct alignas(4) EmptyDialog {
    DLGTEMPLATE dialog;
    // A dialog template is followed by its menu, class and title. A zero word for each means no
    // menu, the standard dialog class and an empty title.
    WORD menu = 0;
    WORD windowClass = 0;
    WORD title = 0;
};

} // namespace

HWND__* TWinHistoryDialog::Show(HWND__* owner, history::IHistorySource& source,
                                const history::ITimeZone& zone) {
    // The window there is filled again, but its limit editor is left as the user had it.
    if (g_state != nullptr) {
        Fill();
        ShowWindow(g_state->window, SW_SHOWNORMAL);
        SetForegroundWindow(g_state->window);
        return g_state->window;
    }
    // A static local, so the control classes are asked for once, at the first window. Failure
    // isn't treated as an error here; creating the dialog goes on.
    static const bool controls = [] {
        INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX),
                                  ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
        return brennix::InitCommonControlsOnDemand(&init) != FALSE;
    }();
    (void)controls;
    // Must exist before the call below, because CreateDialogIndirectParamW runs WM_INITDIALOG
    // before it returns and the handler uses it.
    g_state = new DialogState{&source, &zone, {}, {}, nullptr};
    EmptyDialog empty{};
    empty.dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                         WS_MAXIMIZEBOX | DS_CENTER | DS_MODALFRAME;
    // Dialog units, not pixels: they scale with the dialog's font.
    empty.dialog.cx = 300;
    empty.dialog.cy = 220;
    const HWND window = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), &empty.dialog, owner,
                                                   DialogProcedure, 0);
    if (window == nullptr) {
        // Without this a failed creation would look like an open window to the next Show. If
        // WM_DESTROY has already cleared the pointer, deleting null does nothing.
        delete g_state;
        g_state = nullptr;
        return nullptr;
    }
    // Tab and Escape reach it through the message loops.
    brennix::AddModelessDialog(window);
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    return window;
}

HWND__* TWinHistoryDialog::Current() {
    return g_state != nullptr ? g_state->window : nullptr;
}
