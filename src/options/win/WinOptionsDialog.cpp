#include "options/win/WinOptionsDialog.h"

#include "options/ControlTable.h"
#include "options/ExternalAddress.h"
#include "options/HomePage.h"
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

constexpr int kFirstId = 100;
constexpr int kFirstSpinId = 2000;
constexpr UINT kLookupDone = WM_APP + 20;
// A drop-down list's height in the template is the list's, dropped: this many entries.
constexpr int kListEntryHeight = 14;
constexpr int kDroppedEntries = 20;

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

struct ClassAndStyle {
    std::string_view windowClass;
    DWORD style;
};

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
    static std::array<COLORREF, 16> colours{};
    return colours;
}

} // namespace

std::string TWinOptionsDialog::DefaultEchoUrl() {
    const wchar_t* chosen = _wgetenv(L"BRENNIX_ECHO_URL");
    const std::string value = chosen != nullptr ? WideToUtf8(chosen) : std::string();
    return EchoServiceUrl(value.c_str(), BRENNIX_ECHO_URL);
}

TWinOptionsDialog::TWinOptionsDialog(IMonitorLink& monitor, std::string echoUrl)
    : monitor_(monitor), logic_(*this, monitor), echoUrl_(std::move(echoUrl)),
      startAtLogin_(std::make_unique<WinStartAtLogin>()) {
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES |
                                                      ICC_UPDOWN_CLASS | ICC_LINK_CLASS |
                                                      ICC_WIN95_CLASSES};
    InitCommonControlsOnDemand(&classes);

    const auto layout = OptionsWindowLayout();
    DialogTemplate form("Brennix Options", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                        WS_EX_TOOLWINDOW | WS_EX_TOPMOST, DialogUnitsX(kOptionsWidth),
                        DialogUnitsY(kOptionsHeight));
    bool inRadioGroup = false;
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
        inRadioGroup = radio;
        const WindowBounds at = WindowPlace(place);
        int height = at.height;
        if (row != nullptr && row->kind == TControlKind::List) {
            height += kListEntryHeight * static_cast<int>(std::min<std::size_t>(row->entries.size(),
                                                                                kDroppedEntries)) +
                      2;
        } else if (place.kind == TPlacedKind::AdapterList) {
            height += kListEntryHeight * kDroppedEntries + 2;
        }
        // A container paints around what lies on it, never over it.
        const DWORD clip = IsContainer(place.kind) ? WS_CLIPSIBLINGS : 0;
        form.Add(made.windowClass, text, WS_CHILD | WS_VISIBLE | group | clip | made.style, 0,
                 DialogUnitsX(at.left), DialogUnitsY(at.top), DialogUnitsX(at.width),
                 DialogUnitsY(height), static_cast<std::uint32_t>(kFirstId + i));
        if (row != nullptr && row->kind == TControlKind::Number) {
            // The arrows sit on the box's right edge, the box giving them room.
            form.Add("msctls_updown32", "",
                     WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY |
                         UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                     0, 0, 0, 0, 0, static_cast<std::uint32_t>(kFirstSpinId + i));
        }
        items_.emplace(std::string(place.name), Item{&place, row});
    }
    dialog_ = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                         static_cast<LPCDLGTEMPLATEW>(form.Data()), nullptr,
                                         &DialogProcedure, reinterpret_cast<LPARAM>(this));
    if (dialog_ != nullptr) {
        AddModelessDialog(dialog_);
    }
}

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

void TWinOptionsDialog::Initialise(HWND dialog) {
    dialog_ = dialog;
    {
        // Setting the controls' ranges and entries is not a change of the settings.
        ++setting_;
        MakeControls();
        --setting_;
    }
    FormCreate();
}

void TWinOptionsDialog::MakeControls() {
    const auto layout = OptionsWindowLayout();
    for (std::size_t i = 0; i < layout.size(); ++i) {
        if (!ShownOnThisSystem(layout[i])) {
            continue;
        }
        Item& item = items_.at(std::string(layout[i].name));
        item.window = GetDlgItem(dialog_, kFirstId + static_cast<int>(i));
        item.spin = GetDlgItem(dialog_, kFirstSpinId + static_cast<int>(i));
        // Windows stacks a dialog's controls in the order they are made, the first on top; a
        // container goes beneath its contents. It takes no focus, so Tab's order stays.
        if (IsContainer(layout[i].kind) && item.window != nullptr) {
            SetWindowPos(item.window, HWND_BOTTOM, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
        }
    }
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(dialog_, WM_GETFONT, 0, 0)), sizeof(font),
               &font);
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
    AddHint(Control("Button9"), LookupHint(echoUrl_));
    ShowWindow(Control("btHistory"), SW_HIDE);
    SetHomePage(BuiltInHomePage());
}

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
        SendMessageW(item.window, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        break;
    case TControlKind::Track:
        SendMessageW(item.window, TBM_SETRANGE, FALSE, MAKELPARAM(row.low, row.high));
        SendMessageW(item.window, TBM_SETPAGESIZE, 0, row.step);
        SendMessageW(item.window, TBM_SETTICFREQ, static_cast<WPARAM>(row.step), 0);
        SendMessageW(item.window, TBM_SETTHUMBLENGTH, 12, 0);
        break;
    default:
        break;
    }
}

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
    known.cbSize = sizeof(known);
    known.hwnd = dialog_;
    known.uId = tool.uId;
    const bool added =
        SendMessageW(tips_, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&known)) != 0;
    tool.lpszText = text.data();
    SendMessageW(tips_, added ? TTM_UPDATETIPTEXTW : TTM_ADDTOOLW, 0,
                 reinterpret_cast<LPARAM>(&tool));
}

void TWinOptionsDialog::FormCreate() {
    // The monitor chose its adapter when it started sampling; the list shows that choice.
    ListAdapters();
    SendMessageW(Control("Adapter"), CB_SETCURSEL,
                 static_cast<WPARAM>(monitor_.Settings().AdapterItemIndex), 0);
    ShowAdapterInfo();
    logic_.FormCreate();
    SetCaption("lVersionInfo", "--- Brennix v1.5 --- 9. may 2017 ---");
    // The colour dialog's custom colours, by the letters A to P of its sixteen places.
    const struct {
        char letter;
        std::string_view swatch;
    } custom[] = {{'A', "PanelDL"},       {'B', "PanelDLAvg"},    {'C', "PanelUL"},
                  {'D', "PanelULAvg"},    {'E', "PanelCombined"}, {'F', "PanelBorder"},
                  {'M', "PanelGrid"},     {'G', "PanelBG"},       {'H', "PanelFont"},
                  {'I', "PanelSeparate"}, {'J', "PanelShadow"}};
    for (const auto& c : custom) {
        CustomColours()[static_cast<std::size_t>(c.letter - 'A')] = Colour(c.swatch);
    }
    CustomColours()['K' - 'A'] = GetSysColor(COLOR_BTNFACE);
    CustomColours()['L' - 'A'] = GetSysColor(COLOR_WINDOW);
}

bool TWinOptionsDialog::Handle(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                               std::intptr_t& result) {
    switch (message) {
    case WM_COMMAND:
        Command(LOWORD(wParam), HIWORD(wParam));
        return true;
    case WM_HSCROLL:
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
        if (item->brush != nullptr) {
            result = reinterpret_cast<std::intptr_t>(item->brush);
            return true;
        }
        if (item->place->kind == TPlacedKind::CentredLabel) {
            const auto dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
            SetBkMode(dc, TRANSPARENT);
            result = reinterpret_cast<std::intptr_t>(GetSysColorBrush(COLOR_BTNFACE));
            return true;
        }
        return false;
    }
    case WM_SETCURSOR: {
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
        if (header->hwndFrom == Control("Label19") &&
            (header->code == NM_CLICK || header->code == NM_RETURN)) {
            // The address is the build's own, a checked web address; nothing from outside
            // reaches it.
            if (!homePage_.empty()) {
                ShellExecuteW(nullptr, L"open", Utf8ToWide(homePage_).c_str(), nullptr, nullptr,
                              SW_SHOWNORMAL);
            }
            return true;
        }
        return false;
    }
    case kLookupDone:
        LookupEnded();
        return true;
    default:
        return false;
    }
}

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
            AdapterChange();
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
        if (code == BN_CLICKED && State(item->place->name) == TCheckState::Checked) {
            Changed(*item);
        }
        break;
    case TControlKind::Number:
    case TControlKind::Text:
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
    case TControlKind::Track:
        break;
    }
}

void TWinOptionsDialog::Clicked(Item& item) {
    // A triple-state box moves unchecked, greyed, checked; Windows' own order differs.
    SetState(item.place->name, NextClickState(State(item.place->name)));
}

void TWinOptionsDialog::Changed(const Item& item) {
    if (item.place->name == "cbBold") {
        SetButtonFont(Text("FontName")); // the button shows the font as the graph draws it
    }
    logic_.ControlChanged(item.place->name);
}

void TWinOptionsDialog::ButtonClicked(std::string_view name) {
    if (name == "Button1") {
        Hide();
    } else if (name == "Button5") {
        Hide();
        monitor_.CloseMonitor();
    } else if (name == "Button4") {
        logic_.Button4Click();
    } else if (name == "btHistory") {
        if (historyAction_) {
            historyAction_();
        }
    } else if (name == "Button6") {
        logic_.Button6Click();
    } else if (name == "Button7") {
        logic_.Button7Click();
    } else if (name == "btPresetDefault") {
        logic_.ApplyPreset(PresetDefault());
    } else if (name == "btPresetNice") {
        logic_.ApplyPreset(PresetNice());
    } else if (name == "btPresetGhost") {
        logic_.btPresetGhostClick();
    } else if (name == "Button2") {
        logic_.ApplyPreset(PresetMinimal());
    } else if (name == "Button3") {
        Button3Click();
    } else if (name == "Button9") {
        checkRealIP();
    } else if (name == "Button10") {
        Button10Click();
    } else if (name == kStartAtLoginBox) {
        const std::string refused = StartAtLoginClicked(*this, *startAtLogin_);
        if (!refused.empty()) {
            MessageBoxW(dialog_, Utf8ToWide(refused).c_str(), L"Brennix: Start with Windows",
                        MB_OK | MB_ICONERROR);
        }
    }
}

void TWinOptionsDialog::checkRealIP() {
    if (lookup_.Running()) {
        return;
    }
    EnableWindow(Control("Button9"), FALSE);
    monitor_.Trace("ExternalAddressAsked");
    lookup_.Start(echoUrl_, dialog_, kLookupDone);
}

void TWinOptionsDialog::LookupEnded() {
    const EchoAnswer answer = lookup_.TakeAnswer();
    EnableWindow(Control("Button9"), TRUE);
    // A body of the full limit was cut there.
    const bool whole = answer.ok && answer.body.size() < kEchoAnswerLimit;
    const std::string said = logic_.LookupEnded(answer.body, whole, answer.error);
    if (said.empty()) {
        monitor_.Trace("ExternalAddress " + Text("lblExtIP"));
        return;
    }
    monitor_.Trace("ExternalAddressFailed: " + said);
    // Said in a box over the options window; the monitor goes on meanwhile.
    MessageBoxW(dialog_, Utf8ToWide(said).c_str(), L"Brennix: external address",
                MB_OK | MB_ICONERROR);
}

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
    logic_.ColourChosen(swatch, static_cast<TColor>(choose.rgbResult));
}

void TWinOptionsDialog::FontNameClick() {
    LOGFONTW font{};
    const std::wstring family = Utf8ToWide(Text("FontName"));
    lstrcpynW(font.lfFaceName, family.c_str(), LF_FACESIZE);
    HDC screen = GetDC(nullptr);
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
    logic_.FontChosen(WideToUtf8(font.lfFaceName), choose.iPointSize / 10,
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
    if (buttonFont_ != nullptr) {
        DeleteObject(buttonFont_);
    }
    buttonFont_ = made;
}

void TWinOptionsDialog::SetHomePage(std::string_view page) {
    homePage_ = HomePageLink(page);
    HWND link = Control("Label19");
    SetWindowTextW(link, Utf8ToWide(homePage_.empty() ? "" : "<a>" + homePage_ + "</a>").c_str());
    ShowWindow(link, homePage_.empty() ? SW_HIDE : SW_SHOWNA);
}

void TWinOptionsDialog::SetHistoryAction(std::function<void()> action) {
    historyAction_ = std::move(action);
    ShowWindow(Control("btHistory"), historyAction_ ? SW_SHOWNA : SW_HIDE);
}

void TWinOptionsDialog::SetFirstPlacement(std::function<WindowBounds(int, int)> place) {
    firstPlacement_ = std::move(place);
}

void TWinOptionsDialog::Show() {
    if (dialog_ == nullptr) {
        return;
    }
    if (!placed_) {
        placed_ = true;
        RECT frame{};
        GetWindowRect(dialog_, &frame);
        const int width = frame.right - frame.left;
        const int height = frame.bottom - frame.top;
        WindowBounds at{};
        if (firstPlacement_) {
            at = firstPlacement_(width, height);
        } else {
            // Centred on the desktop: all monitors together.
            at.left = GetSystemMetrics(SM_XVIRTUALSCREEN) +
                      (GetSystemMetrics(SM_CXVIRTUALSCREEN) - width) / 2;
            at.top = GetSystemMetrics(SM_YVIRTUALSCREEN) +
                     (GetSystemMetrics(SM_CYVIRTUALSCREEN) - height) / 2;
        }
        SetWindowPos(dialog_, nullptr, at.left, at.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    KeepOnScreen();
    logic_.FormShow();
    ShowStartAtLogin(*this, *startAtLogin_);
    ShowWindow(dialog_, SW_SHOW);
    SetForegroundWindow(dialog_);
    monitor_.Trace("OptionsShown");
}

void TWinOptionsDialog::Hide() {
    if (dialog_ == nullptr || !IsWindowVisible(dialog_)) {
        return;
    }
    ShowWindow(dialog_, SW_HIDE);
    logic_.FormHide();
    monitor_.Trace("OptionsHidden");
}

void TWinOptionsDialog::KeepOnScreen() {
    RECT frame{};
    GetWindowRect(dialog_, &frame);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(MonitorFromRect(&frame, MONITOR_DEFAULTTONEAREST), &info);
    const RECT& area = info.rcWork;
    const WindowBounds kept =
        KeepWithin({frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top},
                   {area.left, area.top, area.right - area.left, area.bottom - area.top});
    if (kept.left != frame.left || kept.top != frame.top) {
        SetWindowPos(dialog_, nullptr, kept.left, kept.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

bool TWinOptionsDialog::IsShown() const {
    return dialog_ != nullptr && IsWindowVisible(dialog_) != FALSE;
}

void TWinOptionsDialog::ShowTotals(const TotalTexts& texts) {
    SetCaption("lbWindowsSession", texts.windowsSession);
    SetCaption("lbTotal", texts.total);
    SetCaption("lbSession", texts.session);
}

void TWinOptionsDialog::SetHideCaption(std::string_view caption) {
    SetCaption("Button4", caption);
}

void TWinOptionsDialog::ClickCheckBox(std::string_view name) {
    logic_.MonitorCommand(name);
}

void TWinOptionsDialog::GetAdapters() {
    monitor_.ReadAdapters();
    ListAdapters();
}

void TWinOptionsDialog::ListAdapters() {
    const HWND list = Control("Adapter");
    const auto& texts = monitor_.Adapters().Texts;
    const auto shown = static_cast<std::size_t>(SendMessageW(list, CB_GETCOUNT, 0, 0));
    for (std::size_t i = shown; i < texts.size(); ++i) {
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Utf8ToWide(texts[i]).c_str()));
    }
}

void TWinOptionsDialog::AdapterChange() {
    monitor_.SelectAdapter(static_cast<int>(SendMessageW(Control("Adapter"), CB_GETCURSEL, 0, 0)));
    ShowAdapterInfo();
}

void TWinOptionsDialog::ShowAdapterInfo() {
    const auto& entries = monitor_.Adapters().Entries;
    const auto selected = static_cast<int>(SendMessageW(Control("Adapter"), CB_GETCURSEL, 0, 0));
    const bool known = selected >= 0 && static_cast<std::size_t>(selected) < entries.size();
    const TIfObj* entry = known ? entries[static_cast<std::size_t>(selected)].get() : nullptr;
    SetCaption("lbIPAddress", entry != nullptr ? entry->IP : "---");
    SetCaption("lbMACAddress", entry != nullptr ? entry->Mac : "---");
    if (entry != nullptr) {
        AddHint(Control("Adapter"), AdapterHint(*entry));
    }
}

void TWinOptionsDialog::Button3Click() {
    GetAdapters();
    const TSettingsFields& stored = monitor_.Settings();
    SendMessageW(Control("Adapter"), CB_SETCURSEL,
                 static_cast<WPARAM>(
                     ChooseAdapter(monitor_.Adapters(), stored.AdapterName, stored.AdapterItemIndex)
                         .Position),
                 0);
    AdapterChange();
}

void TWinOptionsDialog::Button10Click() {
    ClearMonitoredSession(monitor_.Sampling());
    ShowTotals(MakeTotalTexts(monitor_.Sampling()));
}

void TWinOptionsDialog::TakeFocus() {
    if (dialog_ != nullptr && GetForegroundWindow() != dialog_) {
        SetForegroundWindow(dialog_);
    }
}

} // namespace brennix
