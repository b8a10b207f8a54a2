#include "app/win/WinHistoryDialog.h"

#include "history/HistoryView.h"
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
    history::IHistorySource* source = nullptr;
    const history::ITimeZone* zone = nullptr;
    history::HistoryRequest request;
    history::HistoryView view;
    HWND window = nullptr;
};

DialogState* g_state = nullptr;

HWND Part(TWinHistoryDialog::Part part) {
    return GetDlgItem(g_state->window, part);
}

void SetText(HWND control, const std::string& text) {
    SetWindowTextW(control, Utf8ToWide(text).c_str());
}

// Fills every part from a fresh view of the history.
void Fill() {
    DialogState& state = *g_state;
    state.request.nowUtc = static_cast<std::int64_t>(std::time(nullptr));
    state.request.decimalPoint = std::string(brennix::DisplayDecimalPoint());
    state.view = history::BuildHistoryView(*state.source, *state.zone, state.request);

    const HWND tabs = Part(TWinHistoryDialog::Tabs);
    TabCtrl_DeleteAllItems(tabs);
    for (std::size_t i = 0; i < state.view.tabs.size(); ++i) {
        std::wstring caption = Utf8ToWide(history::TabCaption(state.view.tabs[i]));
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        SendMessageW(tabs, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
        if (state.view.tabs[i] == state.view.tab) {
            TabCtrl_SetCurSel(tabs, static_cast<int>(i));
        }
    }

    const HWND adapters = Part(TWinHistoryDialog::Adapters);
    SendMessageW(adapters, CB_RESETCONTENT, 0, 0);
    for (const history::AdapterInfo& adapter : state.view.adapters) {
        SendMessageW(adapters, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(Utf8ToWide(adapter.name).c_str()));
    }
    SendMessageW(adapters, CB_SETCURSEL, static_cast<WPARAM>(state.view.adapter), 0);

    const HWND list = Part(TWinHistoryDialog::List);
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(list);
    for (std::size_t i = 0; i < state.view.rows.size(); ++i) {
        const history::HistoryRow& row = state.view.rows[i];
        const std::array<std::string, 4> cells = {row.label, row.downText, row.upText,
                                                  row.totalText};
        for (std::size_t column = 0; column < cells.size(); ++column) {
            std::wstring text = Utf8ToWide(cells[column]);
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = static_cast<int>(i);
            item.iSubItem = static_cast<int>(column);
            item.pszText = text.data();
            SendMessageW(list, column == 0 ? LVM_INSERTITEMW : LVM_SETITEMW, 0,
                         reinterpret_cast<LPARAM>(&item));
        }
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);

    SetText(Part(TWinHistoryDialog::Total), state.view.rows.empty()
                                                ? "No traffic recorded yet."
                                                : "Total: " + state.view.totalText);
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
    MoveWindow(Part(TWinHistoryDialog::Adapters), margin, margin, width, 200, TRUE);
    MoveWindow(Part(TWinHistoryDialog::Tabs), margin, margin + 30, width, 26, TRUE);
    const int listTop = margin + 60;
    const int bottom = client.bottom - margin;
    MoveWindow(Part(TWinHistoryDialog::List), margin, listTop, width, bottom - 44 - listTop, TRUE);
    MoveWindow(Part(TWinHistoryDialog::Total), margin, bottom - 40, width, 18, TRUE);
    MoveWindow(Part(TWinHistoryDialog::Limit), margin, bottom - 20, width, 18, TRUE);
}

HWND Child(HWND parent, const wchar_t* windowClass, DWORD style, TWinHistoryDialog::Part id) {
    const HWND child = CreateWindowExW(
        0, windowClass, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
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
        column.fmt = i == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT;
        column.cx = columns[i].second;
        column.pszText = const_cast<wchar_t*>(columns[i].first);
        SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
    Child(window, WC_STATICW, SS_LEFT, TWinHistoryDialog::Total);
    Child(window, WC_STATICW, SS_LEFT, TWinHistoryDialog::Limit);
}

INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        g_state->window = window;
        SetWindowTextW(window, L"Brennix traffic history");
        MakeParts(window);
        Layout();
        Fill();
        return TRUE;
    case WM_SIZE:
        if (g_state != nullptr && g_state->window == window) {
            Layout();
        }
        return TRUE;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom == TWinHistoryDialog::Tabs && header->code == TCN_SELCHANGE) {
            const int chosen = TabCtrl_GetCurSel(header->hwndFrom);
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
                g_state->request.adapterKey =
                    g_state->view.adapters[static_cast<std::size_t>(chosen)].key;
                Fill();
            }
            return TRUE;
        }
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
    WORD menu = 0;
    WORD windowClass = 0;
    WORD title = 0;
};

} // namespace

HWND__* TWinHistoryDialog::Show(HWND__* owner, history::IHistorySource& source,
                                const history::ITimeZone& zone) {
    if (g_state != nullptr) {
        Fill();
        ShowWindow(g_state->window, SW_SHOWNORMAL);
        SetForegroundWindow(g_state->window);
        return g_state->window;
    }
    static const bool controls = [] {
        INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX),
                                  ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
        return InitCommonControlsEx(&init) != FALSE;
    }();
    (void)controls;
    g_state = new DialogState{&source, &zone, {}, {}, nullptr};
    EmptyDialog empty{};
    empty.dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                         WS_MAXIMIZEBOX | DS_CENTER | DS_MODALFRAME;
    empty.dialog.cx = 300;
    empty.dialog.cy = 220;
    const HWND window = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), &empty.dialog, owner,
                                                   DialogProcedure, 0);
    if (window == nullptr) {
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
