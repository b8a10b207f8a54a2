/*
 * Builds the list of network adapters from the system's interface table and resolves a stored
 * choice against it. GetAdapters does the full scan and creates the all-adapters entry;
 * GrowCatalogue adds newcomers from rows already read and does nothing until that entry exists.
 * Both pass rows to Append, which drops known or unsuitable ones and reads addresses as late as it
 * can. Entries and Texts run in parallel, so one index must mean the same adapter in both. The
 * remaining functions turn positions into names and back.
 */
#include "traffic/AdapterCatalogue.h"

#include "platform/AsciiText.h"
#include "traffic/AddressText.h"

#include <algorithm>

namespace brennix {

// The empty checks matter: an empty description is found inside any text, so the all-adapters
// entry, which has neither name nor description, would otherwise match every interface. The
// description test goes one way: a listed "Card A" covers a new "Card A Filter", but a listed
// "Card A Filter" does not cover "Card A".
bool IsListed(const TAdapterCatalogue& catalogue, std::string_view name, std::string_view descr) {
    return std::any_of(catalogue.Entries.begin(), catalogue.Entries.end(), [&](const auto& e) {
        return (!e->Name.empty() && e->Name == name) ||
               (!e->Descr.empty() && descr.find(e->Descr) != std::string_view::npos);
    });
}

// "---" means no address is known. IPOf gives it when the address table cannot be read, so after a
// failed read no interface qualifies.
bool QualifiesForListing(std::string_view ip, std::string_view mac) {
    return ip != "0.0.0.0" && ip != "---" && mac != "00:00:00:00:00:00" && mac != "---";
}

namespace {

// Reads the address table once, when the first interface needs it: a host with hundreds of
// interfaces would otherwise read it hundreds of times.
class AddressesOnDemand {
public:
    // Make one for each pass over the rows: the addresses are kept for the object's lifetime and
    // are not refreshed.
    explicit AddressesOnDemand(IInterfaceTable& table) : table_(table) {}
    std::string IPOf(std::uint32_t index) {
        if (read_ == Read::Not) {
            // A failure is remembered as well, so a table that cannot be read is tried once, not
            // once per row.
            read_ = table_.ReadAddresses(addresses_) ? Read::Done : Read::Failed;
        }
        return read_ == Read::Done ? IPAddressIn(addresses_, static_cast<int>(index))
                                   : std::string("---");
    }

private:
    IInterfaceTable& table_;
    std::vector<AddressRow> addresses_;
    enum class Read { Not, Done, Failed } read_ = Read::Not;
};

// Without a hardware address no IPv4 address makes an interface qualify.
// Read from the row's bytes, as the address text shows them: the tick asks it of every
// connected row and makes no text for it.
bool HasHardwareAddress(const InterfaceRow& row) {
    return std::any_of(row.hardwareAddress.begin(), row.hardwareAddress.begin() + 6,
                       [](std::uint8_t byte) { return byte != 0; });
}

std::size_t HistorySize(int screenWidth) {
    // A width of 1920 gives 1930 samples. A negative width counts as 0 and gives 10, where the
    // cast would otherwise turn it into a huge size.
    return static_cast<std::size_t>(std::max(screenWidth, 0) + 10);
}

// Appends the row's adapter when it is new and qualifies; the entry, or null.
TIfObj* Append(TAdapterCatalogue& catalogue, const InterfaceRow& row, AddressesOnDemand& addresses,
               int screenWidth) {
    std::string name(TrimBlanks(row.name));
    std::string descr(TrimBlanks(row.description));
    // Checked against the growing catalogue, so a second row with the same name in one scan is
    // dropped too.
    if (IsListed(catalogue, name, descr)) {
        return nullptr;
    }
    if (!HasHardwareAddress(row)) { // spares the address read
        return nullptr;
    }
    std::string mac = MacToStr(row.hardwareAddress.data());
    std::string ip = addresses.IPOf(row.index);
    if (!QualifiesForListing(ip, mac)) {
        return nullptr;
    }
    auto entry = std::make_unique<TIfObj>();
    entry->IP = std::move(ip);
    entry->Mac = std::move(mac);
    entry->Name = std::move(name);
    // Copied here because the same text is moved into the list texts below.
    entry->Descr = descr;
    entry->Speed = row.speedBitsPerSecond;
    entry->SArr.resize(HistorySize(screenWidth));
    // Taken before the move empties the pointer. It stays valid when the vector grows, as only the
    // owning pointers are relocated, not the entry itself.
    TIfObj* added = entry.get();
    catalogue.Entries.push_back(std::move(entry));
    catalogue.Texts.push_back(std::move(descr));
    return added;
}

} // namespace

int GetAdapters(TAdapterCatalogue& catalogue, IInterfaceTable& table, int screenWidth) {
    const std::size_t historySize = HistorySize(screenWidth);
    int appended = 0;
    const auto all = std::find(catalogue.Texts.begin(), catalogue.Texts.end(), kAllAdaptersText);
    TIfObj* allEntry = nullptr;
    if (all == catalogue.Texts.end()) {
        auto entry = std::make_unique<TIfObj>();
        // The placeholder addresses belong to no single adapter. Name and description stay empty,
        // so neither IsListed nor a lookup by name can hit this entry.
        entry->IP = "---";
        entry->Mac = "---";
        allEntry = entry.get();
        catalogue.Entries.push_back(std::move(entry));
        catalogue.Texts.emplace_back(kAllAdaptersText);
        ++appended;
    } else {
        // The position found in Texts is used in Entries, which relies on both being appended
        // together.
        allEntry = catalogue.Entries[static_cast<std::size_t>(all - catalogue.Texts.begin())].get();
    }
    allEntry->SArr.resize(historySize);

    std::vector<InterfaceRow> rows;
    if (!table.ReadInterfaces(rows)) {
        // The all-adapters entry is already in place by now, so a first call with an unreadable
        // table returns 1 and a later one 0.
        return appended;
    }
    AddressesOnDemand addresses(table);
    for (const InterfaceRow& row : rows) {
        if (Append(catalogue, row, addresses, screenWidth) != nullptr) {
            ++appended;
        }
    }
    return appended;
}

int GrowCatalogue(TAdapterCatalogue& catalogue, const std::vector<InterfaceRow>& rows,
                  IInterfaceTable& table, int screenWidth, std::uint64_t nowMs) {
    // The all-adapters entry comes first; without it there is no catalogue to grow yet.
    if (catalogue.Entries.empty()) {
        return 0;
    }
    // Repeats the tests that need no address, so a tick without newcomers stops before any address
    // is read.
    const auto candidate = [&](const InterfaceRow& row) {
        return row.connected && !row.loopback && HasHardwareAddress(row) &&
               !IsListed(catalogue, TrimBlanks(row.name), TrimBlanks(row.description));
    };
    // The order counts: the table is asked about changed addresses only when some row could be
    // added.
    if (std::none_of(rows.begin(), rows.end(), candidate) || !table.AddressesMayHaveChanged()) {
        return 0;
    }
    AddressesOnDemand addresses(table);
    int appended = 0;
    for (const InterfaceRow& row : rows) {
        // Append does not look at these two flags itself, so they are tested again here for each
        // row.
        if (!row.connected || row.loopback) {
            continue;
        }
        if (TIfObj* entry = Append(catalogue, row, addresses, screenWidth)) {
            // Starts from the row's present counters: an interface already at 5000 bytes is
            // measured from 5000, so its earlier traffic is not counted as new.
            entry->Last = {row.received, row.sent};
            entry->LastMs = nowMs;
            entry->HasLast = true;
            ++appended;
        }
    }
    return appended;
}

// The name wins over the position: an adapter stored at 3 and now found at 1 gives 1. An empty
// catalogue also gives 0, so the result need not be a valid index; AdapterNameAt checks for that.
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

// If the stored adapter is gone, the returned name is that of the fallback entry, not the name
// passed in.
TAdapterChoice ChooseAdapter(const TAdapterCatalogue& catalogue, std::string_view name,
                             int position) {
    return AdapterChoiceAt(catalogue, StoredAdapterPosition(catalogue, name, position));
}

// For the all-adapters entry the first and last lines are empty and the middle two read "---".
std::string AdapterHint(const TIfObj& entry) {
    return entry.Descr + "\n" + entry.IP + "\n" + entry.Mac + "\n" + entry.Name;
}

} // namespace brennix
