/*
 * Decides whether a path can serve as the settings file, in three steps. GatherSettingsFileFacts
 * does the disk access, JudgeSettingsFile picks one problem from those facts alone, and
 * DescribeSettingsFileProblem turns it into a message, empty when there is none.
 */
#include "app/SettingsFileCheck.h"

#include "platform/FileStore.h"

#include <filesystem>
#include <system_error>

namespace {

std::string_view Trim(std::string_view s) {
    // Carriage return counts as blank, so lines ending in CR LF compare like those ending in LF.
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters only, whatever the locale.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

bool HasSettingsSection(std::string_view text) {
    // A UTF-8 byte order mark would otherwise keep the first line from starting with a bracket.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        // The length test comes first because front and back need a non-empty line. A line such as
        // "[ brennix ]" matches, since the name is trimmed and its case ignored.
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']' &&
            SameIgnoringCase(Trim(line.substr(1, line.size() - 2)), "Brennix")) {
            return true;
        }
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return false;
}

SettingsFileProblem JudgeSettingsFile(const SettingsFileFacts& facts) {
    // Tested first because readable and text are not gathered for a folder.
    if (facts.isFolder) {
        return SettingsFileProblem::Folder;
    }
    if (facts.exists && !facts.readable) {
        return SettingsFileProblem::Unreadable;
    }
    // A missing or blank file is acceptable, so only one with other content needs the section.
    const bool blank = facts.text.find_first_not_of(" \t\r\n") == std::string::npos;
    if (facts.exists && !blank && !HasSettingsSection(facts.text)) {
        return SettingsFileProblem::Foreign;
    }
    if (!facts.folderWritable) {
        return SettingsFileProblem::FolderNotWritable;
    }
    return SettingsFileProblem::None;
}

SettingsFileFacts GatherSettingsFileFacts(const std::string& path) {
    SettingsFileFacts facts;
    std::error_code error;
    const std::filesystem::path file(path);
    // With the error code overload, a failed lookup does not throw and counts as a file that does
    // not exist.
    const auto status = std::filesystem::status(file, error);
    facts.exists = std::filesystem::exists(status);
    facts.isFolder = std::filesystem::is_directory(status);
    if (facts.exists && !facts.isFolder) {
        facts.readable = brennix::ReadWholeFile(path, facts.text);
    }
    auto folder = std::filesystem::absolute(file, error).parent_path();
    // Climbs to the nearest existing ancestor: for /a/b/c/file where only /a exists, /a is the
    // folder tested. The root ends the climb, being its own parent.
    while (!folder.empty() && !std::filesystem::exists(folder, error) &&
           folder != folder.root_path()) {
        folder = folder.parent_path();
    }
    facts.folderWritable =
        std::filesystem::is_directory(folder, error) && brennix::IsFolderWritable(folder.string());
    return facts;
}

std::string DescribeSettingsFileProblem(SettingsFileProblem problem, const std::string& path) {
    switch (problem) {
    case SettingsFileProblem::None:
        return {};
    case SettingsFileProblem::Folder:
        return "brennix: " + path + " is a folder; --settings names a file.";
    case SettingsFileProblem::Unreadable:
        return "brennix: cannot read the settings file " + path + ".";
    case SettingsFileProblem::FolderNotWritable:
        return "brennix: cannot write the settings file " + path +
               ": its folder does not accept new files.";
    case SettingsFileProblem::Foreign:
        return "brennix: " + path +
               " is not a Brennix settings file (it has no [Brennix] section); it is left as "
               "it is.";
    }
    return {};
}
