/*
 * Builds and searches the list of adapters that can be monitored. GetAdapters puts the
 * all-adapters entry first, then turns each interface row that is new and has usable addresses
 * into an entry. `Entries` and `Texts` grow together, so one position is valid in both. The
 * remaining functions translate between such a position and an interface name, which lets a stored
 * choice be found again when the order differs.
 */
#include "traffic/AdapterCatalogue.h"

#include "platform/AsciiText.h"
#include "traffic/AddressText.h"

#include <algorithm>

namespace brennix {

// The tests for empty texts matter because searching for an empty text always succeeds, so one
// entry without a description would make every interface count as listed. The search goes one way:
// an entry "Ethernet Adapter" covers "Ethernet Adapter-Filter", but not the reverse.
bool IsListed(const TAdapterCatalogue& catalogue, std::string_view name, std::string_view descr) {
    return std::any_of(catalogue.Entries.begin(), catalogue.Entries.end(), [&](const auto& e) {
        return (!e->Name.empty() && e->Name == name) ||
               (!e->Descr.empty() && descr.find(e->Descr) != std::string_view::npos);
    });
}

bool QualifiesForListing(std::string_view ip, std::string_view mac) {
    // "---" is the text GetAdapters uses when no address could be read, so it counts as having
    // none.
    return ip != "0.0.0.0" && ip != "---" && mac != "00:00:00:00:00:00" && mac != "---";
}

int GetAdapters(TAdapterCatalogue& catalogue, IInterfaceTable& table, int screenWidth) {
    // A negative width counts as 0, as converting it to an unsigned size would give an enormous
    // one. A width of 1920 gives 1930 samples.
    const auto historySize = static_cast<std::size_t>(std::max(screenWidth, 0) + 10);
    int appended = 0;
    const auto all = std::find(catalogue.Texts.begin(), catalogue.Texts.end(), kAllAdaptersText);
    TIfObj* allEntry = nullptr;
    if (all == catalogue.Texts.end()) {
        auto entry = std::make_unique<TIfObj>();
        entry->IP = "---";
        entry->Mac = "---";
        allEntry = entry.get();
        catalogue.Entries.push_back(std::move(entry));
        catalogue.Texts.emplace_back(kAllAdaptersText);
        ++appended;
    } else {
        allEntry = catalogue.Entries[static_cast<std::size_t>(all - catalogue.Texts.begin())].get();
    }
    allEntry->SArr.resize(historySize);

    std::vector<InterfaceRow> rows;
    // The all-adapters entry is already in place here, so a failed read returns 1 on the first
    // call and 0 on later ones.
    if (!table.ReadInterfaces(rows)) {
        return appended;
    }
    // The address table is read once, when the first unlisted interface needs it: a host
    // with hundreds of interfaces would otherwise read it hundreds of times.
    std::vector<AddressRow> addresses;
    enum class Read { Not, Done, Failed } addressRead = Read::Not;
    for (const InterfaceRow& row : rows) {
        std::string name(TrimBlanks(row.name));
        std::string descr(TrimBlanks(row.description));
        // Entries added earlier in this loop are checked as well, so an interface that occurs
        // twice in one read is listed once.
        if (IsListed(catalogue, name, descr)) {
            continue;
        }
        if (addressRead == Read::Not) {
            addressRead = table.ReadAddresses(addresses) ? Read::Done : Read::Failed;
        }
        // After a failed address read each remaining row gets "---" and is turned down below,
        // without another attempt.
        std::string ip = addressRead == Read::Done
                             ? IPAddressIn(addresses, static_cast<int>(row.index))
                             : std::string("---");
        std::string mac = MacToStr(row.hardwareAddress.data());
        if (!QualifiesForListing(ip, mac)) {
            continue;
        }
        auto entry = std::make_unique<TIfObj>();
        entry->IP = std::move(ip);
        entry->Mac = std::move(mac);
        entry->Name = std::move(name);
        // Copied, not moved, because the list text below still needs it.
        entry->Descr = descr;
        entry->Speed = row.speedBitsPerSecond;
        entry->SArr.resize(historySize);
        catalogue.Entries.push_back(std::move(entry));
        catalogue.Texts.push_back(std::move(descr));
        ++appended;
    }
    return appended;
}

// The name is tried first because positions can shift between runs. An empty catalogue gives 0
// although no entry is there, so callers must still check the bounds, as AdapterNameAt does.
int StoredAdapterPosition(const TAdapterCatalogue& catalogue, std::string_view name, int position) {
    const int count = static_cast<int>(catalogue.Entries.size());
    if (!name.empty()) {
        for (int i = 0; i < count; ++i) {
            if (catalogue.Entries[static_cast<std::size_t>(i)]->Name == name) {
                return i;
            }
        }
    }
    return position >= 0 && position < count ? position : 0;
}

std::string AdapterNameAt(const TAdapterCatalogue& catalogue, int position) {
    if (position < 0 || position >= static_cast<int>(catalogue.Entries.size())) {
        return {};
    }
    return catalogue.Entries[static_cast<std::size_t>(position)]->Name;
}

TAdapterChoice AdapterChoiceAt(const TAdapterCatalogue& catalogue, int position) {
    return {position, AdapterNameAt(catalogue, position)};
}

// If "eth1" was stored at 2 and is now at 3, the result is 3 with "eth1". If it is gone, position
// 2 is kept where the list has it, with the name of the entry now there.
TAdapterChoice ChooseAdapter(const TAdapterCatalogue& catalogue, std::string_view name,
                             int position) {
    return AdapterChoiceAt(catalogue, StoredAdapterPosition(catalogue, name, position));
}

std::string AdapterHint(const TIfObj& entry) {
    return entry.Descr + "\n" + entry.IP + "\n" + entry.Mac + "\n" + entry.Name;
}

} // namespace brennix
