// Feeds arbitrary bytes to the settings reader and writer. Whatever the file holds, reading
// must not crash, and one write must leave a file in which every key reads back as written.
#include "settings/ProfileFile.h"
#include "settings/SettingsFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace brennix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const brennix::ScreenSize screen{1920, 1080};

    brennix::ProfileFile file(text);
    TSettingsFields fields;
    brennix::StoredValues stored;
    brennix::ReadSettings(file, screen, fields, stored);
    brennix::WriteSettings(file, fields, stored);

    const brennix::ProfileFile written(file.Text());
    TSettingsFields again;
    brennix::StoredValues againStored;
    brennix::ReadSettings(written, screen, again, againStored);
    if (!(again == fields) || !(againStored == stored)) {
        std::abort();
    }
    for (const auto key : brennix::SettingsKeyOrder()) {
        if (!written.HasKey(brennix::kSettingsSection, key)) {
            std::abort();
        }
    }
    return 0;
}
