// The monitor window's writes of the settings file: the whole file when asked for (options
// window hidden, close), the totals once a minute while they change, and the totals alone
// when the program is ended without closing.
#include "monitor/TForm1.h"

#include "settings/ProfileFile.h"
#include "settings/SettingsFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <utility>

namespace brennix {

WindowBounds TForm1::StoredBounds() const {
    WindowBounds bounds = OuterBounds();
    bounds.left = std::max(bounds.left, 0);
    bounds.top = std::max(bounds.top, 0);
    return bounds;
}

namespace {

// Why the file at the settings path may not be replaced now, or empty. Checked at every
// save: the file the monitor started with may have been swapped since for another one
// (the program's own file, damaged before the start, is rewritten clean).
std::string WhyNotReplaced(const std::string& path, const OwnFileRead& read,
                           const std::string& textAtStart) {
    if (read.state == OwnFileRead::State::Refused) {
        return read.problem;
    }
    if (read.state == OwnFileRead::State::Read && read.text != textAtStart &&
        read.text.find_first_not_of(" \t\r\n") != std::string::npos &&
        !ProfileFile(read.text).HasSection("Brennix")) {
        return path + " is not a Brennix settings file (it has no [Brennix] section); it is "
                      "left as it is";
    }
    return {};
}

} // namespace

bool TForm1::ReadSettingsForSave(std::string& text, const ByteTotals& totals, bool inTray) {
    OwnFileRead read = ReadOwnFile(IniFileName);
    if (std::string why = WhyNotReplaced(IniFileName, read, settingsTextAtStart_); !why.empty()) {
        NoteSettingsWrite({EPERM, std::move(why)}, totals, inTray);
        return false;
    }
    text = std::move(read.text);
    return true;
}

void TForm1::WriteSettingsFile(const WindowBounds& bounds) {
    const ByteTotals totals = CountedTotals();
    std::string text;
    if (!ReadSettingsForSave(text, totals, true)) {
        return;
    }
    ProfileFile file(text);
    const StoredValues stored{bounds, static_cast<std::uint32_t>(Timer1.Interval()), totals.down,
                              totals.up};
    brennix::WriteSettings(file, *this, stored);
    NoteSettingsWrite(WriteFileAtomically(IniFileName, file.Text(SystemLineEnd())), totals, true);
}

void TForm1::SaveTotalsWhenDue(bool historyCommitted) {
    if (!totalsSaving_ || !totalsSaving_->Due(CountedTotals(), historyCommitted)) {
        return;
    }
    // The whole file, as the close writes it, but the window stays where the user put it.
    WriteSettingsFile(StoredBounds());
    // The history's minute starts anew with this write, so the two keep writing together.
    if (history_ && !historyCommitted) {
        history_->Commit();
    }
}

void TForm1::SaveTotalsAtExit() {
    const ByteTotals totals = CountedTotals();
    if (!totalsSaving_ || !totalsSaving_->Changed(totals)) {
        return;
    }
    std::string text;
    if (!ReadSettingsForSave(text, totals, false)) {
        return;
    }
    ProfileFile file(text);
    WriteTotals(file, totals.down, totals.up);
    NoteSettingsWrite(WriteFileAtomically(IniFileName, file.Text(SystemLineEnd())), totals, false);
}

void TForm1::NoteSettingsWrite(const FileWriteResult& result, ByteTotals totals, bool inTray) {
    if (!totalsSaving_ || !totalsSaving_->Written(totals, static_cast<bool>(result))) {
        return;
    }
    std::string said = SaveFailureText(IniFileName, FileWriteFailureText(result));
    std::fprintf(stderr, "brennix: %s\n", said.c_str());
    if (inTray && platform_.tray != nullptr) {
        said[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(said[0])));
        platform_.tray->ShowMessage("Brennix", said);
    }
}

} // namespace brennix
