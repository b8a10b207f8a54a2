/*
 * Decides whether a path can serve as the settings file, in separate steps: facts are gathered
 * from the file system, judged, and the verdict is put into words. The judgement opens no files
 * itself, so its result depends only on the facts it is handed.
 */
#include "command/SettingsFileCheck.h"

#include "platform/FileStore.h"
#include "platform/ProfileFile.h"

#include <filesystem>
#include <system_error>

bool HasSettingsSection(std::string_view text) {
    // The settings reader's own judgement, so that the two never disagree.
    return brennix::ProfileFile(text).HasSection("Brennix");
}

// The first obstacle found wins. The folder test has to lead because gathering leaves readable
// false for a folder, which would otherwise be judged unreadable.
SettingsFileProblem JudgeSettingsFile(const SettingsFileFacts& facts) {
    if (facts.isFolder) {
        return SettingsFileProblem::Folder;
    }
    if (facts.exists && !facts.readable) {
        return SettingsFileProblem::Unreadable;
    }
    // A file of nothing but spaces, tabs and line breaks counts as empty, so it is not foreign.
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
    const auto status = std::filesystem::status(file, error);
    facts.exists = std::filesystem::exists(status);
    facts.isFolder = std::filesystem::is_directory(status);
    if (facts.exists && !facts.isFolder) {
        facts.readable = brennix::ReadWholeFile(path, facts.text);
    }
    // Made absolute so that a bare file name also gets a parent folder. The loop climbs to the
    // nearest existing folder: for /a/b/c.ini with only /a present it goes from /a/b to /a.
    // Comparing with the root ends the climb, since the root is its own parent.
    auto folder = std::filesystem::absolute(file, error).parent_path();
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
