/*
 * Composes the text that names an interface and tracks which texts are in use.
 * IssuedDescriptions::Issue asks UniqueDescription for a text clear of the held ones and counts
 * one more user of it; Release takes a user away, and Keep marks a text so that it outlives its
 * users. The vectors texts_ and uses_ run in parallel, so an entry added, moved or removed in one
 * must be treated alike in the other. ModelFromUdevRecord stands apart: it parses a record and
 * touches no list.
 */
#include "traffic/InterfaceDescription.h"

#include "platform/AsciiText.h"

#include <algorithm>

namespace brennix {

namespace {

std::string CleanModel(std::string_view model) {
    std::string out;
    for (const char c : model) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters, so UTF-8 text would lose them.
        const auto u = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || u < 0x20 || u == 0x7f) {
            continue;
        }
        out.push_back(c);
    }
    return std::string(TrimBlanks(out));
}

// An equal text is no clash, which is how a returning interface gets its old one. Containment
// counts both ways: "eth0 (X)" lies inside "veth0 (X)".
bool Clashes(const std::string& candidate, const std::vector<std::string>& issued) {
    return std::any_of(issued.begin(), issued.end(), [&](const std::string& other) {
        return other != candidate && (other.find(candidate) != std::string::npos ||
                                      candidate.find(other) != std::string::npos);
    });
}

std::string_view RecordValue(std::string_view record, std::string_view key) {
    std::size_t pos = 0;
    while (pos < record.size()) {
        auto end = record.find('\n', pos);
        if (end == std::string_view::npos) {
            end = record.size();
        }
        const auto line = record.substr(pos, end - pos);
        // Longer than "E:", the key and "=" together, so an empty value reads like a missing key
        // and the index of '=' stays in range.
        if (line.size() > key.size() + 3 && line.substr(0, 2) == "E:" &&
            line.substr(2, key.size()) == key && line[2 + key.size()] == '=') {
            return line.substr(3 + key.size());
        }
        pos = end + 1;
    }
    return {};
}

} // namespace

std::string UniqueDescription(std::string_view name, std::string_view model,
                              const std::vector<std::string>& issued) {
    std::string clean = CleanModel(model);
    if (clean.empty()) {
        clean = "network interface";
    }
    const std::string base = std::string(name) + " (" + clean;
    std::string candidate = base + ")";
    // Names hold no blanks, so a numbered model never lies inside an unnumbered one; the
    // count is bounded by the number of descriptions already out.
    for (std::size_t n = 2; Clashes(candidate, issued) && n < issued.size() + 3; ++n) {
        candidate = base + " #" + std::to_string(n) + ")";
    }
    return candidate;
}

// Gives texts_.size() when nothing matches; test for that before indexing.
std::size_t IssuedDescriptions::Find(const std::string& description) const {
    return static_cast<std::size_t>(std::find(texts_.begin(), texts_.end(), description) -
                                    texts_.begin());
}

void IssuedDescriptions::Drop(std::size_t at) {
    // The last entry fills the gap, so order is lost and positions found earlier no longer hold.
    texts_[at] = std::move(texts_.back());
    texts_.pop_back();
    uses_[at] = uses_.back();
    uses_.pop_back();
}

std::string IssuedDescriptions::Issue(std::string_view name, std::string_view model) {
    std::string description = UniqueDescription(name, model, texts_);
    const std::size_t at = Find(description);
    if (at == texts_.size()) {
        texts_.push_back(description);
        uses_.push_back({1, false});
    } else {
        ++uses_[at].present;
    }
    return description;
}

void IssuedDescriptions::Release(const std::string& description) {
    const std::size_t at = Find(description);
    if (at == texts_.size()) {
        return;
    }
    Use& use = uses_[at];
    // A kept text can be at 0 already; going below would make the next Issue miscount.
    use.present = std::max(use.present - 1, 0);
    if (use.present == 0 && !use.kept) {
        Drop(at);
    }
}

void IssuedDescriptions::Keep(const std::string& description) {
    const std::size_t at = Find(description);
    if (at != texts_.size()) {
        uses_[at].kept = true;
    }
}

std::string ModelFromUdevRecord(std::string_view record) {
    const auto model = RecordValue(record, "ID_MODEL_FROM_DATABASE");
    if (model.empty()) {
        return {};
    }
    auto vendor = RecordValue(record, "ID_VENDOR_FROM_DATABASE");
    vendor = vendor.substr(0, vendor.find(' '));
    // A model that already starts with the vendor's word is not given it twice: "Intel" and "I211"
    // make "Intel I211", while "Intel I211" stays as it is.
    if (vendor.empty() || model.substr(0, vendor.size()) == vendor) {
        return std::string(model);
    }
    return std::string(vendor) + " " + std::string(model);
}

} // namespace brennix
