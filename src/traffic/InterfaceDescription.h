#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brennix {

// The text shown for an interface: its name followed by the hardware model (or, without
// one, the kind of interface) in parentheses, e.g. "enp3s0 (Intel I211 Gigabit Network
// Connection)". Parentheses and control characters are dropped from the model, so that
// one description can only lie inside another when one name ends with the other and the
// models agree; `issued` holds every description handed out before, and such a clash is
// broken by numbering the model.
std::string UniqueDescription(std::string_view name, std::string_view model,
                              const std::vector<std::string>& issued);

// The descriptions a table has handed out that a new one must keep clear of: those of the
// interfaces there now, and those kept because the adapter catalogue may list them for good.
// What neither holds any more is forgotten, so a host whose short-lived interfaces come and
// go by the thousand holds only what is there.
class IssuedDescriptions {
public:
    // A description for an interface that is new or has a new name, clear of every one held,
    // and held from now on. An interface that comes back under its name gets its old one.
    std::string Issue(std::string_view name, std::string_view model);

    // The interface that had `description` is gone or renamed: forgotten unless kept.
    void Release(const std::string& description);

    // Held even after its interface is gone: the catalogue lists only interfaces with an
    // address, and keeps them.
    void Keep(const std::string& description);

    std::size_t Held() const { return texts_.size(); }

private:
    struct Use {
        int present = 0; // interfaces there now that have it
        bool kept = false;
    };
    std::size_t Find(const std::string& description) const;
    void Drop(std::size_t at);

    std::vector<std::string> texts_;
    std::vector<Use> uses_; // beside texts_
};

// The model text from the contents of a udev database record (/run/udev/data/n<index>):
// the vendor's first word and the model from the hardware database, or empty.
std::string ModelFromUdevRecord(std::string_view record);

} // namespace brennix
