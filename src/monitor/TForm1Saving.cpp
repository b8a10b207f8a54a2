// The monitor window's writes of the settings file: the whole file when asked for (options
// window hidden, close), the totals once a minute while they change, and the totals alone
// when the program is ended without closing.
#include "monitor/TForm1.h"

#include "platform/ProfileFile.h"
#include "settings/SettingsFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

using namespace brennix;

WindowBounds TForm1::StoredBounds() const {
    WindowBounds bounds = OuterBounds();
    bounds.left = std::max(bounds.left, 0);
    bounds.top = std::max(bounds.top, 0);
    return bounds;
}

void TForm1::WriteSettingsFile(const WindowBounds& bounds) {
    std::string text;
    ReadWholeFile(IniFileName, text);
    ProfileFile file(text);
    const ByteTotals totals = CountedTotals();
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
    ReadWholeFile(IniFileName, text);
    ProfileFile file(text);
    WriteTotals(file, totals.down, totals.up);
    NoteSettingsWrite(WriteFileAtomically(IniFileName, file.Text(SystemLineEnd())), totals, false);
}

void TForm1::NoteSettingsWrite(const FileWriteResult& result, ByteTotals totals, bool inTray) {
    if (!totalsSaving_ || !totalsSaving_->Written(totals, static_cast<bool>(result))) {
        return;
    }
    std::string said = SaveFailureText(IniFileName, FileErrorText(result.error));
    std::fprintf(stderr, "brennix: %s\n", said.c_str());
    if (inTray && platform_.tray != nullptr) {
        said[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(said[0])));
        platform_.tray->ShowMessage("Brennix", said);
    }
}
