#include "command/SettingsFileCheck.h"

#include "platform/FileStore.h"
#include "settings/ProfileFile.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace brennix {

bool HasSettingsSection(std::string_view text) {
    // The settings reader's own judgement, so that the two never disagree.
    return brennix::ProfileFile(text).HasSection("Brennix");
}

SettingsFileProblem JudgeSettingsFile(const SettingsFileFacts& facts) {
    if (facts.isFolder) {
        return SettingsFileProblem::Folder;
    }
    if (facts.exists && !facts.readable) {
        return SettingsFileProblem::Unreadable;
    }
    const bool blank = facts.text.find_first_not_of(" \t\r\n") == std::string::npos;
    if (facts.exists && !blank && !HasSettingsSection(facts.text)) {
        return SettingsFileProblem::Foreign;
    }
    if (!facts.folderExists) {
        return SettingsFileProblem::FolderMissing;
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
    // stat only: it opens nothing, so a named pipe cannot make it wait.
    const auto status = std::filesystem::status(file, error);
    facts.isFolder = std::filesystem::is_directory(status);
    facts.exists = std::filesystem::exists(status);
    if (!facts.isFolder) {
        brennix::OwnFileRead read = brennix::ReadOwnFile(path);
        // A link that is not followed counts as a file that may not be read, even dangling.
        facts.exists = facts.exists || read.state == brennix::OwnFileRead::State::Refused;
        facts.readable = read.state != brennix::OwnFileRead::State::Refused;
        facts.unreadable = std::move(read.problem);
        facts.text = std::move(read.text);
    }
    const auto folder = std::filesystem::absolute(file, error).parent_path();
    facts.folder = folder.string();
    facts.folderExists = std::filesystem::is_directory(folder, error);
    facts.folderWritable = facts.folderExists && brennix::IsFolderWritable(folder.string());
    return facts;
}

std::string DescribeSettingsFileProblem(SettingsFileProblem problem, const std::string& path) {
    return DescribeSettingsFileProblem(problem, path, SettingsFileFacts{});
}

std::string DescribeSettingsFileProblem(SettingsFileProblem problem, const std::string& path,
                                        const SettingsFileFacts& facts) {
    switch (problem) {
    case SettingsFileProblem::None:
        return {};
    case SettingsFileProblem::Folder:
        return "brennix: " + path + " is a folder; --settings names a file.";
    case SettingsFileProblem::Unreadable:
        return "brennix: cannot read the settings file " + path +
               (facts.unreadable.empty() ? "" : ": " + facts.unreadable) + ".";
    case SettingsFileProblem::FolderMissing:
        return "brennix: cannot write the settings file " + path + ": its folder " +
               (facts.folder.empty() ? std::filesystem::path(path).parent_path().string()
                                     : facts.folder) +
               " does not exist.";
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

} // namespace brennix
