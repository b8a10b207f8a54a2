// The options window's controls reached by name, for the logic that works on them. A change
// made here raises the control's change event as a user's change would, once, and only when
// the content really changed; the control's own notification of it is ignored meanwhile.
#include "options/ControlTable.h"
#include "options/win/WinOptionsDialog.h"
#include "platform/win/WideText.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>

namespace brennix {

namespace {

// Works on the dialog's native controls by name, through window messages. Find turns a name into
// its entry in items_, which carries the window, the table row if there is one, the up-down
// control of a number box, and a swatch's colour and brush. Setters of a value first compare with
// what the matching getter reads, then write under a Setting mark, and call Changed once the mark
// is gone. Names without a window make getters return a neutral value. Text is UTF-8 for callers
// and UTF-16 for Windows.
std::wstring WindowText(HWND window) {
    // The extra character is for the terminator, which GetWindowTextW writes but does not count.
    // For "abc" the buffer holds 4, the call returns 3, and the resize drops the terminator.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Holds the "the program is setting" mark for a scope.
class Setting {
public:
    // A count and not a flag, so an inner scope that ends does not lift the mark of an outer one.
    // The destructor also covers early returns, as in SetText.
    explicit Setting(int& count) : count_(count) { ++count_; }
    ~Setting() { --count_; }
    // A copy would lower the count a second time.
    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;

private:
    int& count_;
};

} // namespace

TWinOptionsDialog::Item* TWinOptionsDialog::Find(std::string_view name) {
    const auto found = items_.find(name);
    // An entry without a window counts as not found, so code that gets an item can use
    // item->window without checking it again.
    return found == items_.end() || found->second.window == nullptr ? nullptr : &found->second;
}

const TWinOptionsDialog::Item* TWinOptionsDialog::Find(std::string_view name) const {
    const auto found = items_.find(name);
    return found == items_.end() || found->second.window == nullptr ? nullptr : &found->second;
}

TWinOptionsDialog::Item* TWinOptionsDialog::FindByWindow(HWND window) {
    for (auto& [name, item] : items_) {
        // Without the null check, a null handle would match the first entry that has no window.
        // FindId relies on this, since GetDlgItem returns null for an unknown id.
        if (item.window == window && window != nullptr) {
            return &item;
        }
    }
    return nullptr;
}

TWinOptionsDialog::Item* TWinOptionsDialog::FindId(int id) {
    return FindByWindow(GetDlgItem(dialog_, id));
}

HWND TWinOptionsDialog::Control(std::string_view name) const {
    const Item* item = Find(name);
    return item == nullptr ? nullptr : item->window;
}

TCheckState TWinOptionsDialog::State(std::string_view name) const {
    const HWND box = Control(name);
    if (box == nullptr) {
        return TCheckState::Unchecked;
    }
    switch (SendMessageW(box, BM_GETCHECK, 0, 0)) {
    case BST_CHECKED:
        return TCheckState::Checked;
    case BST_INDETERMINATE:
        return TCheckState::Greyed;
    default:
        return TCheckState::Unchecked;
    }
}

void TWinOptionsDialog::SetState(std::string_view name, TCheckState state) {
    const Item* item = Find(name);
    // An unchanged state ends here, before any message or change event.
    if (item == nullptr || State(name) == state) {
        return;
    }
    const WPARAM check = state == TCheckState::Checked
                             ? BST_CHECKED
                             : (state == TCheckState::Greyed ? BST_INDETERMINATE : BST_UNCHECKED);
    {
        // The mark is held only for the message. It has to be gone before Changed is called, which
        // is why this stands in its own block.
        const Setting setting(setting_);
        SendMessageW(item->window, BM_SETCHECK, check, 0);
    }
    if (item->row != nullptr && item->row->kind == TControlKind::Radio) {
        if (state != TCheckState::Checked) {
            return; // a radio button's change is its being chosen
        }
        // Choosing one radio button takes the choice from the others, as a click does.
        for (const TControlRow& other : OptionControlRows()) {
            if (other.kind == TControlKind::Radio && other.name != name) {
                const Setting setting(setting_);
                SendMessageW(Control(other.name), BM_SETCHECK, BST_UNCHECKED, 0);
            }
        }
    }
    Changed(*item);
}

int TWinOptionsDialog::Value(std::string_view name) const {
    const Item* item = Find(name);
    if (item == nullptr || item->row == nullptr) {
        return 0;
    }
    if (item->row->kind == TControlKind::Number) {
        // The number comes from the up-down control's position and not from the text in the box.
        return static_cast<int>(SendMessageW(item->spin, UDM_GETPOS32, 0, 0));
    }
    if (item->row->kind == TControlKind::Track) {
        return static_cast<int>(SendMessageW(item->window, TBM_GETPOS, 0, 0));
    }
    return 0;
}

void TWinOptionsDialog::SetValue(std::string_view name, int value) {
    const Item* item = Find(name);
    if (item == nullptr || item->row == nullptr) {
        return;
    }
    // Limited before the comparison, so a request beyond the range is no change when the control
    // is already at its limit: with a high of 100 and a position of 100, setting 250 ends at the
    // next check.
    value = std::clamp(value, item->row->low, item->row->high);
    if (Value(name) == value) {
        return;
    }
    {
        const Setting setting(setting_);
        if (item->row->kind == TControlKind::Number) {
            SendMessageW(item->spin, UDM_SETPOS32, 0, value);
        } else if (item->row->kind == TControlKind::Track) {
            SendMessageW(item->window, TBM_SETPOS, TRUE, value);
        }
    }
    Changed(*item);
}

std::string TWinOptionsDialog::Text(std::string_view name) const {
    const Item* item = Find(name);
    if (item == nullptr) {
        return {};
    }
    const bool list = item->row != nullptr && item->row->kind == TControlKind::List;
    // The adapter list has a place but is not recognised by a table row, so its placed kind tells
    // that it must be read as a combo box.
    if (list || item->place->kind == TPlacedKind::AdapterList) {
        const auto selected = SendMessageW(item->window, CB_GETCURSEL, 0, 0);
        // CB_GETCURSEL gives CB_ERR, a negative value, when nothing is selected.
        if (selected < 0) {
            return {};
        }
        std::wstring text(static_cast<std::size_t>(SendMessageW(item->window, CB_GETLBTEXTLEN,
                                                                static_cast<WPARAM>(selected), 0)) +
                              1,
                          L'\0');
        const auto length = SendMessageW(item->window, CB_GETLBTEXT, static_cast<WPARAM>(selected),
                                         reinterpret_cast<LPARAM>(text.data()));
        // CB_GETLBTEXT returns the length without the terminator, or a negative value on failure,
        // which becomes empty text.
        text.resize(length < 0 ? 0 : static_cast<std::size_t>(length));
        return WideToUtf8(text);
    }
    return WideToUtf8(WindowText(item->window));
}

void TWinOptionsDialog::SetText(std::string_view name, std::string_view text) {
    const Item* item = Find(name);
    if (item == nullptr || Text(name) == text) {
        return;
    }
    const std::wstring wide = Utf8ToWide(text);
    const bool list = item->row != nullptr && item->row->kind == TControlKind::List;
    {
        const Setting setting(setting_);
        if (list) {
            // A start of -1 searches the list from its top. The message compares whole entries but
            // ignores case.
            const auto index =
                SendMessageW(item->window, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(wide.c_str()));
            if (index < 0) {
                return; // no such entry: the selection stays
            }
            SendMessageW(item->window, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        } else {
            SetWindowTextW(item->window, wide.c_str());
            // For the font button the text is a font name, so it is also handed to SetButtonFont
            // besides being shown.
            if (item->row != nullptr && item->row->kind == TControlKind::FontButton) {
                SetButtonFont(text);
            }
        }
    }
    // Controls without a table row, such as plain labels, hold no option, so a new text there
    // raises no change event.
    if (item->row != nullptr) {
        Changed(*item);
    }
}

TColor TWinOptionsDialog::Colour(std::string_view name) const {
    const Item* item = Find(name);
    return item == nullptr ? 0 : item->colour;
}

void TWinOptionsDialog::SetColour(std::string_view name, TColor colour) {
    Item* item = Find(name);
    if (item == nullptr) {
        return;
    }
    // The brush is kept with the item and made anew only for another colour. The null test covers
    // the first call, when the stored colour may already equal the new one although no brush
    // exists. The old brush is deleted first, as GDI objects are not freed by themselves.
    if (item->brush == nullptr || item->colour != colour) {
        if (item->brush != nullptr) {
            DeleteObject(item->brush);
        }
        // A COLORREF uses the lower 24 bits, so the top byte is left out for the brush: 0x02FF8040
        // is painted as 0x00FF8040. The stored colour keeps all its bits, and Colour returns them.
        item->brush = CreateSolidBrush(colour & 0x00FFFFFFU);
    }
    item->colour = colour;
    InvalidateRect(item->window, nullptr, TRUE);
}

bool TWinOptionsDialog::Enabled(std::string_view name) const {
    const HWND control = Control(name);
    return control != nullptr && IsWindowEnabled(control) != FALSE;
}

void TWinOptionsDialog::SetEnabled(std::string_view name, bool enabled) {
    if (const Item* item = Find(name)) {
        EnableWindow(item->window, enabled ? TRUE : FALSE);
        // The arrows of a number box are a window of their own and would stay usable if only the
        // box were disabled.
        if (item->spin != nullptr) {
            EnableWindow(item->spin, enabled ? TRUE : FALSE);
        }
    }
}

std::string TWinOptionsDialog::Caption(std::string_view name) const {
    const HWND control = Control(name);
    return control == nullptr ? std::string() : WideToUtf8(WindowText(control));
}

void TWinOptionsDialog::SetCaption(std::string_view name, std::string_view caption) {
    const Item* item = Find(name);
    if (item == nullptr) {
        return;
    }
    // A link's caption is its address, marked as the link control wants it.
    const std::string text = item->place->kind == TPlacedKind::Link && !caption.empty()
                                 ? "<a>" + std::string(caption) + "</a>"
                                 : std::string(caption);
    if (Caption(name) == text) {
        return;
    }
    // Held to the end of the function. Changed is not called, because a caption is not an option's
    // value.
    const Setting setting(setting_);
    SetWindowTextW(item->window, Utf8ToWide(text).c_str());
}

void TWinOptionsDialog::SetSelectionRange(std::string_view name, int low, int high) {
    if (const HWND bar = Control(name)) {
        // Both ends travel in one parameter, 16 bits each, with low in the lower half: 10 and 90
        // give 0x005A000A. TRUE redraws the bar at once.
        SendMessageW(bar, TBM_SETSEL, TRUE, MAKELPARAM(low, high));
    }
}

int TWinOptionsDialog::EntryCount(std::string_view name) const {
    const HWND list = Control(name);
    return list == nullptr ? 0 : static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
}

void TWinOptionsDialog::AddEntry(std::string_view name, std::string_view text) {
    if (const HWND list = Control(name)) {
        // The temporary wide string lives until the whole statement ends, and SendMessageW returns
        // only after the list has handled it, so the pointer stays valid long enough.
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Utf8ToWide(text).c_str()));
    }
}

int TWinOptionsDialog::SelectedIndex(std::string_view name) const {
    const HWND list = Control(name);
    return list == nullptr ? -1 : static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0));
}

void TWinOptionsDialog::SelectIndex(std::string_view name, int index) {
    if (const HWND list = Control(name)) {
        // CB_SETCURSEL sends no selection notice to the dialog and Changed is not called, so this
        // selects silently. An index of -1 clears the selection.
        SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
}

void TWinOptionsDialog::SetHint(std::string_view name, std::string_view hint) {
    AddHint(Control(name), hint);
}

void TWinOptionsDialog::SetVisible(std::string_view name, bool visible) {
    if (const HWND control = Control(name)) {
        // SW_SHOWNA shows the control without activating it.
        ShowWindow(control, visible ? SW_SHOWNA : SW_HIDE);
    }
}

WindowBounds TWinOptionsDialog::FrameBounds() const {
    RECT frame{};
    GetWindowRect(dialog_, &frame);
    return {frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top};
}

void TWinOptionsDialog::MoveFrame(int left, int top) {
    // The flags make Windows ignore the null window and the zero sizes, so only the position
    // changes. Coordinates are those of the screen, as FrameBounds returns them.
    SetWindowPos(dialog_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

WindowBounds TWinOptionsDialog::WorkArea() const {
    RECT frame{};
    GetWindowRect(dialog_, &frame);
    MONITORINFO info{};
    // GetMonitorInfoW fails unless the size is filled in beforehand.
    info.cbSize = sizeof(info);
    // The nearest monitor is taken when the frame touches none, so a window that is wholly off the
    // desktop still gets a work area.
    GetMonitorInfoW(MonitorFromRect(&frame, MONITOR_DEFAULTTONEAREST), &info);
    const RECT& area = info.rcWork;
    return {area.left, area.top, area.right - area.left, area.bottom - area.top};
}

WindowBounds TWinOptionsDialog::DesktopBounds() const {
    // The origin is that of the whole virtual screen and can be negative, for example when a
    // monitor stands to the left of the primary one.
    return {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
            GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

} // namespace brennix
