/*
 * Builds the options dialog in memory from a layout table and a control table, then passes what
 * the user does in it to presenter_. The constructor writes the template and creates the window,
 * during which WM_INITDIALOG leads to Initialise, so the controls are ready before the constructor
 * returns. Later messages pass through DialogProcedure to Handle, and commands go on to Command,
 * which picks Changed, Clicked or a chooser by the control's kind. A control's id is a base plus
 * its index in the layout, so creation and lookup must walk the same table. The setting_ counter
 * silences command notifications while the program fills controls itself.
 */
#include "options/win/WinOptionsDialog.h"

#include "options/ControlTable.h"
#include "options/ExternalAddress.h"
#include "options/MonitorLink.h"
#include "options/StartAtLoginBox.h"
#include "platform/win/DialogLibraries.h"
#include "platform/win/DialogTemplate.h"
#include "platform/win/ModelessDialogs.h"
#include "platform/win/WideText.h"
#include "platform/win/WinStartAtLogin.h"
#include "settings/Placement.h"
#include "traffic/AdapterCatalogue.h"
#include "traffic/AddressText.h"
#include "traffic/TotalTexts.h"

#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <array>
#include <utility>

namespace brennix {

namespace {

// Ids start above IDOK (1) and IDCANCEL (2), which Command treats apart. The entry at layout index
// 7 gets id 107 and, if it is a number box, arrows with id 2007. The two ranges stay apart while
// the layout has no more than 1900 entries.
constexpr int kFirstId = 100;
constexpr int kFirstSpinId = 2000;
// A drop-down list's height in the template is the list's, dropped: this many entries.
constexpr int kListEntryHeight = 14;
constexpr int kDroppedEntries = 20;

// Messages sent before WM_INITDIALOG find no pointer in GWLP_USERDATA and get FALSE, the dialog
// manager's own handling. The pointer is stored before Initialise runs, because filling the
// controls already sends messages back here.
INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, GWLP_USERDATA, lParam);
        reinterpret_cast<TWinOptionsDialog*>(lParam)->Initialise(dialog);
        return TRUE;
    }
    auto* self = reinterpret_cast<TWinOptionsDialog*>(GetWindowLongPtrW(dialog, GWLP_USERDATA));
    if (self == nullptr) {
        return FALSE;
    }
    std::intptr_t result = 0;
    if (!self->Handle(message, wParam, lParam, result)) {
        return FALSE;
    }
    // For the colour messages the dialog manager takes the procedure's return value itself as the
    // brush. For the others the answer has to be put in DWLP_MSGRESULT, and TRUE says the message
    // was handled.
    switch (message) {
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
        return result;
    default:
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, result);
        return TRUE;
    }
}

// The style here holds what is particular to the kind of control. WS_CHILD, WS_VISIBLE and the
// grouping bits are added by the constructor.
struct ClassAndStyle {
    std::string_view windowClass;
    DWORD style;
};

// Some styles carry behaviour that other methods rely on. SS_NOTIFY lets a swatch report clicks
// and receive the hand cursor, BS_3STATE leaves the change of state to Clicked, and a number box
// is read-only because its arrows write the value.
ClassAndStyle BoundClass(const TControlRow& row, bool textLeft) {
    switch (row.kind) {
    case TControlKind::Swatch:
        return {"STATIC", SS_NOTIFY | SS_SUNKEN};
    case TControlKind::Check:
        return {"BUTTON", static_cast<DWORD>(BS_AUTOCHECKBOX | WS_TABSTOP |
                                             (textLeft ? BS_LEFTTEXT | BS_RIGHT : 0))};
    case TControlKind::Triple:
        return {"BUTTON", static_cast<DWORD>(BS_3STATE | WS_TABSTOP)};
    case TControlKind::Radio:
        return {"BUTTON", static_cast<DWORD>(BS_AUTORADIOBUTTON | WS_TABSTOP)};
    case TControlKind::Number:
        return {"EDIT", static_cast<DWORD>(ES_READONLY | ES_NUMBER | WS_BORDER | WS_TABSTOP)};
    case TControlKind::List:
        return {"COMBOBOX", static_cast<DWORD>(CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)};
    case TControlKind::Text:
        return {"EDIT", static_cast<DWORD>(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP)};
    case TControlKind::Track:
        return {"msctls_trackbar32",
                static_cast<DWORD>(TBS_HORZ | TBS_TOP | TBS_AUTOTICKS | TBS_ENABLESELRANGE |
                                   TBS_FIXEDLENGTH | WS_TABSTOP)};
    case TControlKind::FontButton:
        return {"BUTTON", static_cast<DWORD>(BS_PUSHBUTTON | WS_TABSTOP)};
    }
    return {"STATIC", 0};
}

// Also serves a Bound place whose name has no row in the control table: it leaves the switch and
// becomes a plain static control.
ClassAndStyle PlacedClass(const TPlacedControl& place) {
    switch (place.kind) {
    case TPlacedKind::Group:
        return {"BUTTON", BS_GROUPBOX};
    case TPlacedKind::Label:
        return {"STATIC", SS_LEFT};
    case TPlacedKind::RightLabel:
        return {"STATIC", SS_RIGHT};
    case TPlacedKind::CentredLabel:
    case TPlacedKind::BoldLabel:
        return {"STATIC", SS_CENTER | SS_NOPREFIX};
    case TPlacedKind::Link:
        return {"SysLink", WS_TABSTOP};
    case TPlacedKind::Button:
        return {"BUTTON", static_cast<DWORD>(BS_PUSHBUTTON | WS_TABSTOP)};
    case TPlacedKind::DefaultButton:
        return {"BUTTON", static_cast<DWORD>(BS_DEFPUSHBUTTON | WS_TABSTOP)};
    case TPlacedKind::ReadOnly:
        return {"EDIT", static_cast<DWORD>(ES_READONLY | ES_AUTOHSCROLL | WS_BORDER)};
    case TPlacedKind::AdapterList:
        return {"COMBOBOX", static_cast<DWORD>(CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)};
    case TPlacedKind::Panel:
        return {"STATIC", SS_RIGHT | SS_SUNKEN | SS_CENTERIMAGE | SS_NOPREFIX};
    case TPlacedKind::CheckBox:
        return {"BUTTON", static_cast<DWORD>(BS_AUTOCHECKBOX | WS_TABSTOP)};
    case TPlacedKind::Bound:
        break;
    }
    return {"STATIC", 0};
}

// The colour dialog's custom colours, kept from one opening to the next as Windows expects.
std::array<COLORREF, 16>& CustomColours() {
    // Static, so the table outlives the dialog: the colour chooser is handed a pointer to it and
    // writes the user's custom colours back there. All sixteen start black.
    static std::array<COLORREF, 16> colours{};
    return colours;
}

} // namespace

// lookup_ is declared before presenter_ in the class, so it already exists when its address is
// passed here. The members declared after presenter_ do not exist yet at that point.
TWinOptionsDialog::TWinOptionsDialog(IMonitorLink& monitor, std::string echoUrl)
    : presenter_(*this, monitor, &lookup_, std::move(echoUrl)),
      startAtLogin_(std::make_unique<WinStartAtLogin>()) {
    // The window classes named in the template must be registered before the dialog is created:
    // the creation fails if a control's class, such as the trackbar or SysLink, is unknown.
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES |
                                                      ICC_UPDOWN_CLASS | ICC_LINK_CLASS |
                                                      ICC_WIN95_CLASSES};
    InitCommonControlsOnDemand(&classes);

    const auto layout = OptionsWindowLayout();
    // WS_VISIBLE is left out, so the dialog is created hidden and stays so until Show.
    DialogTemplate form("Brennix Options", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                        WS_EX_TOOLWINDOW | WS_EX_TOPMOST, DialogUnitsX(kOptionsWidth),
                        DialogUnitsY(kOptionsHeight));
    bool inRadioGroup = false;
    // The index counts entries that are skipped too, so ids may have gaps. MakeControls depends on
    // this to find each control again from the same index.
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const TPlacedControl& place = layout[i];
        if (!ShownOnThisSystem(place)) {
            continue;
        }
        const TControlRow* row =
            place.kind == TPlacedKind::Bound ? FindControl(place.name) : nullptr;
        const ClassAndStyle made =
            row != nullptr ? BoundClass(*row, place.textLeft) : PlacedClass(place);
        std::string_view text = row != nullptr ? row->caption : place.caption;
        if (place.kind == TPlacedKind::Link) {
            text = {}; // the page is set once the dialog is made
        }
        const bool radio = row != nullptr && row->kind == TControlKind::Radio;
        // A group of radio buttons starts at its first button; every other control starts a
        // group of its own, so the arrow keys move between radio buttons only.
        const DWORD group = radio && inRadioGroup ? 0 : WS_GROUP;
        // Skipped entries do not reach this line, so one lying between two radio buttons does not
        // split their group. For radio, radio, check box the group bits are WS_GROUP, 0, WS_GROUP.
        inRadioGroup = radio;
        const WindowBounds at = WindowPlace(place);
        int height = at.height;
        if (row != nullptr && row->kind == TControlKind::List) {
            // Room for the open list is added to the height of the closed box. Three entries add
            // 14 * 3 + 2 = 44; fifty are capped at twenty and add 282, with the rest reached by
            // scrolling.
            height += kListEntryHeight * static_cast<int>(std::min<std::size_t>(row->entries.size(),
                                                                                kDroppedEntries)) +
                      2;
        } else if (place.kind == TPlacedKind::AdapterList) {
            // The adapters are not part of the control table, so the full twenty entries are
            // reserved, 282 in all.
            height += kListEntryHeight * kDroppedEntries + 2;
        }
        // A container paints around what lies on it, never over it.
        const DWORD clip = IsContainer(place.kind) ? WS_CLIPSIBLINGS : 0;
        form.Add(made.windowClass, text, WS_CHILD | WS_VISIBLE | group | clip | made.style, 0,
                 DialogUnitsX(at.left), DialogUnitsY(at.top), DialogUnitsX(at.width),
                 DialogUnitsY(height), static_cast<std::uint32_t>(kFirstId + i));
        // UDS_AUTOBUDDY attaches the arrows to the control made just before them, so nothing may
        // be added between the edit box and this one. The zero size is no matter, as
        // UDS_ALIGNRIGHT places the arrows against that box.
        if (row != nullptr && row->kind == TControlKind::Number) {
            // The arrows sit on the box's right edge, the box giving them room.
            form.Add("msctls_updown32", "",
                     WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY |
                         UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                     0, 0, 0, 0, 0, static_cast<std::uint32_t>(kFirstSpinId + i));
        }
        // The item keeps pointers to the layout entry and the row, so both must outlive the
        // dialog. Names must be unique: emplace ignores a second entry with a known name, and that
        // control could not be reached.
        items_.emplace(std::string(place.name), Item{&place, row});
    }
    // WM_INITDIALOG is sent inside this call, so Initialise has set dialog_ and run the
    // presenter's FormCreate before it returns. On failure dialog_ becomes null, which Show, Hide
    // and IsShown check for.
    dialog_ = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                         static_cast<LPCDLGTEMPLATEW>(form.Data()), nullptr,
                                         &DialogProcedure, reinterpret_cast<LPARAM>(this));
    if (dialog_ != nullptr) {
        AddModelessDialog(dialog_);
    }
}

// The stored pointer is cleared before DestroyWindow, so the messages sent during destruction no
// longer reach this object. Brushes and fonts are deleted last, once the controls that use them
// are gone. The tooltip window is owned by the dialog and goes with it.
TWinOptionsDialog::~TWinOptionsDialog() {
    if (dialog_ != nullptr) {
        RemoveModelessDialog(dialog_);
        SetWindowLongPtrW(dialog_, GWLP_USERDATA, 0);
        DestroyWindow(dialog_);
    }
    for (auto& [name, item] : items_) {
        if (item.brush != nullptr) {
            DeleteObject(item.brush);
        }
    }
    if (boldFont_ != nullptr) {
        DeleteObject(boldFont_);
    }
    if (smallFont_ != nullptr) {
        DeleteObject(smallFont_);
    }
    if (buttonFont_ != nullptr) {
        DeleteObject(buttonFont_);
    }
}

// The handle is needed at once, since the call that creates the dialog has not returned yet and
// the controls are looked up through it.
void TWinOptionsDialog::Initialise(HWND dialog) {
    dialog_ = dialog;
    {
        // Setting the controls' ranges and entries is not a change of the settings.
        ++setting_;
        // Filling a control can send a notification: giving the arrows a position, for one,
        // changes the text of their box and causes EN_CHANGE. While setting_ is above zero Command
        // drops these.
        MakeControls();
        --setting_;
    }
    // Comes after MakeControls, so that the presenter finds controls with their handles, ranges
    // and entries in place.
    presenter_.FormCreate();
}

// Works in three passes: first the window handles, then the fonts and the tooltip window, then
// SetUpControl for each item, which needs all of these.
void TWinOptionsDialog::MakeControls() {
    const auto layout = OptionsWindowLayout();
    for (std::size_t i = 0; i < layout.size(); ++i) {
        if (!ShownOnThisSystem(layout[i])) {
            continue;
        }
        // The same ShownOnThisSystem test as in the constructor guards this lookup; at() throws if
        // the name was not entered there.
        Item& item = items_.at(std::string(layout[i].name));
        item.window = GetDlgItem(dialog_, kFirstId + static_cast<int>(i));
        // Null for anything but a number box, since no arrows were made under that id.
        item.spin = GetDlgItem(dialog_, kFirstSpinId + static_cast<int>(i));
        // Windows stacks a dialog's controls in the order they are made, the first on top; a
        // container goes beneath its contents. It takes no focus, so Tab's order stays.
        if (IsContainer(layout[i].kind) && item.window != nullptr) {
            // Moving containers down is done after creation, when each pair of arrows has already
            // found its box by the order of the controls.
            SetWindowPos(item.window, HWND_BOTTOM, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
        }
    }
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(dialog_, WM_GETFONT, 0, 0)), sizeof(font),
               &font);
    // Copied before the weight is raised, so the small font keeps the dialog's own weight. The
    // scaling keeps the sign of the height: -11 becomes -9 and -22 becomes -18.
    LOGFONTW small = font;
    font.lfWeight = FW_BOLD;
    boldFont_ = CreateFontIndirectW(&font);
    // The addresses are small type, 9 pixels where the dialog's is 11, so that the longest
    // (a hardware address, 17 characters) fits its box at every scale.
    small.lfHeight = small.lfHeight * 9 / 11;
    smallFont_ = CreateFontIndirectW(&small);
    tips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog_,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
    for (auto& [name, item] : items_) {
        SetUpControl(item);
    }
}

// Font and hint apply to any placed control; the part after the check of row is for controls bound
// to a setting. Runs with setting_ raised, so nothing sent here counts as the user's change.
void TWinOptionsDialog::SetUpControl(Item& item) {
    const TPlacedControl& place = *item.place;
    if (place.kind == TPlacedKind::Group || place.kind == TPlacedKind::BoldLabel) {
        SendMessageW(item.window, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_), FALSE);
    } else if (place.kind == TPlacedKind::ReadOnly) {
        SendMessageW(item.window, WM_SETFONT, reinterpret_cast<WPARAM>(smallFont_), FALSE);
    }
    if (!place.hint.empty()) {
        AddHint(item.window, place.hint);
    }
    if (item.row == nullptr) {
        return;
    }
    const TControlRow& row = *item.row;
    switch (row.kind) {
    case TControlKind::Number:
        SendMessageW(item.spin, UDM_SETRANGE32, static_cast<WPARAM>(row.low), row.high);
        // A single entry with a delay of 0 makes the arrows move by this step from the first press
        // on: with a step of 5 from 10, to 15 and then 20. For a step of 1 the control keeps its
        // built-in acceleration.
        if (row.step != 1) {
            UDACCEL step{0, static_cast<UINT>(row.step)};
            SendMessageW(item.spin, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&step));
        }
        SendMessageW(item.spin, UDM_SETPOS32, 0, row.low);
        break;
    case TControlKind::List:
        for (const auto entry : row.entries) {
            SendMessageW(item.window, CB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(Utf8ToWide(entry).c_str()));
        }
        // An index of -1 leaves the list with no selection until a value is set.
        SendMessageW(item.window, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        break;
    case TControlKind::Track:
        // The two limits travel as 16-bit halves of one parameter, so the row's low and high must
        // fit in 16 bits.
        SendMessageW(item.window, TBM_SETRANGE, FALSE, MAKELPARAM(row.low, row.high));
        SendMessageW(item.window, TBM_SETPAGESIZE, 0, row.step);
        SendMessageW(item.window, TBM_SETTICFREQ, static_cast<WPARAM>(row.step), 0);
        // The length takes effect because BoundClass gives the trackbar TBS_FIXEDLENGTH.
        SendMessageW(item.window, TBM_SETTHUMBLENGTH, 12, 0);
        break;
    default:
        break;
    }
}

// With TTF_IDISHWND the tool is identified by the control's handle, and TTF_SUBCLASS lets the
// tooltip watch that control's mouse messages itself, so the dialog need not relay them.
void TWinOptionsDialog::AddHint(HWND control, std::string_view hint) {
    if (tips_ == nullptr || control == nullptr) {
        return;
    }
    std::wstring text = Utf8ToWide(hint);
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = dialog_;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    // A control has one tool: the adapter list's hint is renewed at every choice.
    TOOLINFOW known{};
    // The text pointer stays null, so the query tells whether the tool exists without copying its
    // text anywhere.
    known.cbSize = sizeof(known);
    known.hwnd = dialog_;
    known.uId = tool.uId;
    const bool added =
        SendMessageW(tips_, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&known)) != 0;
    // Points into the local string, which must live until the message below has been sent.
    tool.lpszText = text.data();
    SendMessageW(tips_, added ? TTM_UPDATETIPTEXTW : TTM_ADDTOOLW, 0,
                 reinterpret_cast<LPARAM>(&tool));
}

// Returning false leaves the message to the dialog manager's default handling. A result is
// meaningful only together with true.
bool TWinOptionsDialog::Handle(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                               std::intptr_t& result) {
    switch (message) {
    case WM_COMMAND:
        Command(LOWORD(wParam), HIWORD(wParam));
        return true;
    case WM_HSCROLL:
        // Trackbars report here and not through WM_COMMAND. No check of setting_ is needed,
        // because a trackbar does not send WM_HSCROLL when its position is set by a message.
        if (Item* item = FindByWindow(reinterpret_cast<HWND>(lParam)); item != nullptr) {
            Changed(*item);
        }
        return true;
    case WM_CLOSE:
        Hide();
        return true;
    case WM_CTLCOLORSTATIC: {
        const auto control = reinterpret_cast<HWND>(lParam);
        const Item* item = FindByWindow(control);
        if (item == nullptr) {
            return false;
        }
        // An item with a brush of its own gets that brush as its background. The item keeps
        // ownership, and the destructor deletes it.
        if (item->brush != nullptr) {
            result = reinterpret_cast<std::intptr_t>(item->brush);
            return true;
        }
        if (item->place->kind == TPlacedKind::CentredLabel) {
            const auto dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
            SetBkMode(dc, TRANSPARENT);
            // A system brush belongs to Windows and must not be deleted, unlike the items'
            // brushes.
            result = reinterpret_cast<std::intptr_t>(GetSysColorBrush(COLOR_BTNFACE));
            return true;
        }
        return false;
    }
    case WM_SETCURSOR: {
        // Tested first, so the wait cursor wins over the hand on a swatch. TRUE as the result
        // stops Windows from setting its own cursor afterwards.
        if (busy_) {
            SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            result = TRUE;
            return true;
        }
        const Item* item = FindByWindow(reinterpret_cast<HWND>(wParam));
        if (item != nullptr && item->row != nullptr && item->row->kind == TControlKind::Swatch) {
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            result = TRUE;
            return true;
        }
        return false;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // NM_CLICK is the mouse and NM_RETURN the Enter key on the link, so both ways open the
        // page.
        if (header->hwndFrom == Control("Label19") &&
            (header->code == NM_CLICK || header->code == NM_RETURN)) {
            presenter_.HomePageClicked();
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

// Sorts a notification by the control's kind first and its code second, because codes are shared:
// BN_CLICKED and STN_CLICKED, for example, are both 0.
void TWinOptionsDialog::Command(int id, int code) {
    if (id == IDOK || id == IDCANCEL) {
        // Enter and Escape: the default and cancel button is "Close Options".
        Hide();
        return;
    }
    if ((code == CBN_DROPDOWN || code == CBN_CLOSEUP) && tips_ != nullptr) {
        // A list's hint is for the closed list: it would lie over the open one.
        if (code == CBN_DROPDOWN) {
            SendMessageW(tips_, TTM_POP, 0, 0);
        }
        // Switches off every hint of the dialog while a list is open, and on again when it closes.
        // This comes before the check of setting_, so the two always pair up.
        SendMessageW(tips_, TTM_ACTIVATE, code == CBN_CLOSEUP, 0);
        return;
    }
    Item* item = FindId(id);
    if (item == nullptr || setting_ > 0) {
        return;
    }
    if (item->row == nullptr) {
        if (code == BN_CLICKED) {
            ButtonClicked(item->place->name);
        } else if (code == CBN_SELCHANGE && item->place->kind == TPlacedKind::AdapterList) {
            presenter_.AdapterChange();
        }
        return;
    }
    switch (item->row->kind) {
    case TControlKind::Swatch:
        if (code == STN_CLICKED) {
            GetColor(std::string(item->place->name));
        }
        break;
    case TControlKind::Check:
        if (code == BN_CLICKED) {
            Changed(*item);
        }
        break;
    case TControlKind::Triple:
        if (code == BN_CLICKED) {
            Clicked(*item);
        }
        break;
    case TControlKind::Radio:
        // A radio button counts when it ends up checked; the one that loses its mark is not
        // reported as a change.
        if (code == BN_CLICKED && State(item->place->name) == TCheckState::Checked) {
            Changed(*item);
        }
        break;
    case TControlKind::Number:
    case TControlKind::Text:
        // For a number box this also covers the arrows: UDS_SETBUDDYINT makes them write the new
        // number into the box, which then sends EN_CHANGE.
        if (code == EN_CHANGE) {
            Changed(*item);
        }
        break;
    case TControlKind::List:
        if (code == CBN_SELCHANGE) {
            Changed(*item);
        }
        break;
    case TControlKind::FontButton:
        if (code == BN_CLICKED) {
            FontNameClick();
        }
        break;
    // Its movement arrives as WM_HSCROLL, which Handle deals with.
    case TControlKind::Track:
        break;
    }
}

// The box does not change by itself, so the next state is worked out and set here. Changed is not
// called, as the setter raises the change.
void TWinOptionsDialog::Clicked(Item& item) {
    // A triple-state box moves unchecked, greyed, checked; Windows' own order differs.
    SetState(item.place->name, NextClickState(State(item.place->name)));
}

void TWinOptionsDialog::Changed(const Item& item) {
    if (item.place->name == "cbBold") {
        SetButtonFont(Text("FontName")); // the button shows the font as the graph draws it
    }
    presenter_.ControlChanged(item.place->name);
}

void TWinOptionsDialog::ButtonClicked(std::string_view name) {
    // The start at sign-in is the system's record, not a setting: the box is this view's.
    if (name == kStartAtLoginBox) {
        // An empty string means the change went through; otherwise it holds the text to show the
        // user.
        const std::string refused = StartAtLoginClicked(*this, *startAtLogin_);
        if (!refused.empty()) {
            MessageBoxW(dialog_, Utf8ToWide(refused).c_str(), L"Brennix: Start with Windows",
                        MB_OK | MB_ICONERROR);
        }
        return;
    }
    presenter_.ButtonClicked(name);
}

// The chooser opens on the swatch's present colour, through CC_RGBINIT. Cancelling returns before
// the presenter hears of anything, so the old colour stays.
void TWinOptionsDialog::GetColor(const std::string& swatch) {
    CHOOSECOLORW choose{};
    choose.lStructSize = sizeof(choose);
    choose.hwndOwner = dialog_;
    choose.rgbResult = Colour(swatch);
    choose.lpCustColors = CustomColours().data();
    choose.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
    if (!ChooseColorOnDemand(&choose)) {
        return;
    }
    // COLORREF is 0x00BBGGRR, as the settings keep colours.
    presenter_.Logic().ColourChosen(swatch, static_cast<TColor>(choose.rgbResult));
}

void TWinOptionsDialog::FontNameClick() {
    LOGFONTW font{};
    const std::wstring family = Utf8ToWide(Text("FontName"));
    // Copies at most LF_FACESIZE - 1 characters, 31, and ends with a null, so a longer name is cut
    // to fit the structure.
    lstrcpynW(font.lfFaceName, family.c_str(), LF_FACESIZE);
    HDC screen = GetDC(nullptr);
    // Points become pixels by the screen's resolution: 9 points at 96 dots per inch give 9 * 96 /
    // 72 = 12. The minus sign asks for the height of the characters rather than of the whole cell.
    font.lfHeight = -MulDiv(Value("FontSize"), GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    font.lfWeight = State("cbBold") == TCheckState::Checked ? FW_BOLD : FW_NORMAL;
    CHOOSEFONTW choose{};
    choose.lStructSize = sizeof(choose);
    choose.hwndOwner = dialog_;
    choose.lpLogFont = &font;
    // TrueType faces only: the graph draws its labels with any size of them.
    choose.Flags = CF_SCREENFONTS | CF_TTONLY | CF_INITTOLOGFONTSTRUCT | CF_LIMITSIZE |
                   CF_NOVERTFONTS | CF_NOSCRIPTSEL;
    choose.nSizeMin = 8;
    choose.nSizeMax = 32;
    if (!ChooseFontOnDemand(&choose)) {
        return;
    }
    // iPointSize is in tenths of a point, so 120 becomes 12 and a fraction is dropped. Weights
    // from FW_BOLD (700) up count as bold; semibold, 600, does not.
    presenter_.Logic().FontChosen(WideToUtf8(font.lfFaceName), choose.iPointSize / 10,
                                  font.lfWeight >= FW_BOLD);
}

void TWinOptionsDialog::SetButtonFont(std::string_view family) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(dialog_, WM_GETFONT, 0, 0)), sizeof(font),
               &font);
    const std::wstring face = Utf8ToWide(family);
    lstrcpynW(font.lfFaceName, face.c_str(), LF_FACESIZE);
    // The dialog's size, which the button is made for (a chosen 32 points would not fit it).
    font.lfWeight = State("cbBold") == TCheckState::Checked ? FW_BOLD : FW_NORMAL;
    HFONT made = CreateFontIndirectW(&font);
    SendMessageW(Control("FontName"), WM_SETFONT, reinterpret_cast<WPARAM>(made), TRUE);
    // The old font is deleted after the button has received the new one, since a control must not
    // be left holding a deleted font.
    if (buttonFont_ != nullptr) {
        DeleteObject(buttonFont_);
    }
    buttonFont_ = made;
}

// The presenter prepares the contents before the window appears, and Shown follows once it is on
// screen. The sign-in box is refreshed at each showing because its state is kept by the system and
// may have changed meanwhile.
void TWinOptionsDialog::Show() {
    if (dialog_ == nullptr) {
        return;
    }
    presenter_.Showing();
    ShowStartAtLogin(*this, *startAtLogin_);
    ShowWindow(dialog_, SW_SHOW);
    SetForegroundWindow(dialog_);
    presenter_.Shown();
}

// The visibility check makes a repeated call harmless, so Hidden runs once for each showing,
// whether it ends by Escape, the close box or the presenter.
void TWinOptionsDialog::Hide() {
    if (dialog_ == nullptr || !IsWindowVisible(dialog_)) {
        return;
    }
    ShowWindow(dialog_, SW_HIDE);
    presenter_.Hidden();
}

bool TWinOptionsDialog::IsShown() const {
    return dialog_ != nullptr && IsWindowVisible(dialog_) != FALSE;
}

void TWinOptionsDialog::TakeFocus() {
    if (dialog_ != nullptr && GetForegroundWindow() != dialog_) {
        SetForegroundWindow(dialog_);
    }
}

// An empty entry leaves the colour already in the table. The table is the one GetColor hands to
// the chooser and has sixteen places, so no more than that may be passed.
void TWinOptionsDialog::SetCustomColours(const TCustomColours& colours) {
    for (std::size_t i = 0; i < colours.size(); ++i) {
        if (colours[i]) {
            CustomColours()[i] = *colours[i];
        }
    }
}

TColor TWinOptionsDialog::SystemColour(TSystemColour which) const {
    return GetSysColor(which == TSystemColour::ButtonFace ? COLOR_BTNFACE : COLOR_WINDOW);
}

void TWinOptionsDialog::OpenAddress(std::string_view address) {
    ShellExecuteW(nullptr, L"open", Utf8ToWide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void TWinOptionsDialog::ShowMessage(std::string_view title, std::string_view text) {
    // Said in a box over the options window; the monitor goes on meanwhile.
    MessageBoxW(dialog_, Utf8ToWide(text).c_str(), Utf8ToWide(title).c_str(), MB_OK | MB_ICONERROR);
}

// The flag alone would show at the next WM_SETCURSOR, which comes when the mouse moves. The cursor
// is therefore changed at once if it lies over the dialog; when the work ends it becomes an arrow
// until the next movement picks the right one.
void TWinOptionsDialog::SetBusy(bool busy) {
    busy_ = busy;
    POINT at{};
    RECT frame{};
    if (dialog_ != nullptr && GetCursorPos(&at) && GetWindowRect(dialog_, &frame) &&
        PtInRect(&frame, at)) {
        SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
    }
}

} // namespace brennix
