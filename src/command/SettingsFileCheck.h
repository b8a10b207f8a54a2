#pragma once

#include <string>
#include <string_view>

namespace brennix {

// What stands in the way of using a file the user named as the settings file.
enum class SettingsFileProblem {
    None,
    Folder,            // the name is a folder
    Unreadable,        // the file exists but cannot be read, or may not be (see ReadOwnFile)
    FolderMissing,     // its folder does not exist (folders are made only for the program's own)
    FolderNotWritable, // the new file could not be put in its folder
    Foreign,           // the file holds text but no "[Brennix]" section
};

// The facts about one path that the judgement needs.
struct SettingsFileFacts {
    bool exists = false;
    bool isFolder = false;
    bool readable = false;
    bool folderWritable = false;
    std::string text;       // the file's contents, when it was read
    std::string unreadable; // why it could not be read, when it could not
    std::string folder;
    bool folderExists = true;
};

// Whether `text` has a "[Brennix]" section header as the settings reader sees one (any letter
// case, blanks around, a comment after it).
bool HasSettingsSection(std::string_view text);

// A missing or empty file is fine when its folder exists and can be written; an existing one
// must be readable, in a writable folder (it is replaced by a renamed new file), and a
// Brennix settings file, so nothing else is ever overwritten.
SettingsFileProblem JudgeSettingsFile(const SettingsFileFacts& facts);

// Gathers the facts from the file system, reading the file as the monitor reads it (never a
// named pipe or a device, never through another user's link).
SettingsFileFacts GatherSettingsFileFacts(const std::string& path);

// The sentence for stderr, naming the path.
std::string DescribeSettingsFileProblem(SettingsFileProblem problem, const std::string& path);
// The same with the facts' own words where they have them.
std::string DescribeSettingsFileProblem(SettingsFileProblem problem, const std::string& path,
                                        const SettingsFileFacts& facts);

} // namespace brennix
