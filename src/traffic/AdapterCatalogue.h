#pragma once

#include "platform/InterfaceTable.h"
#include "traffic/IfObj.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brennix {

inline constexpr std::string_view kAllAdaptersText = "All Network-Adapters";

// The adapters the monitor can show: the all-adapters entry first, then one entry per
// qualifying interface in the order they were found. It only ever grows.
struct TAdapterCatalogue {
    std::vector<std::unique_ptr<TIfObj>> Entries;
    std::vector<std::string> Texts; // the list text of each entry
};

// Whether an interface is already represented: same name, or an existing description that
// equals or lies inside `descr` (pseudo-interfaces that extend an adapter's description).
bool IsListed(const TAdapterCatalogue& catalogue, std::string_view name, std::string_view descr);

// Whether an interface's addresses make it worth listing: it has an IPv4 address and a
// hardware address (this keeps out loopback and tunnels).
bool QualifiesForListing(std::string_view ip, std::string_view mac);

// Ensures the all-adapters entry and appends every new qualifying interface; each history
// gets screenWidth + 10 samples. Returns the number of entries appended. A table that
// cannot be read leaves the catalogue as it was.
int GetAdapters(TAdapterCatalogue& catalogue, IInterfaceTable& table, int screenWidth);

// Appends the connected interfaces among `rows` (a tick's read of `table`) that qualify and
// are not listed yet, as GetAdapters would, so an adapter that comes up while the monitor
// runs is counted without anyone asking for a reload. The address table is read only when
// such a row has a hardware address and the table says an address may have come since its
// last read, so a listed machine costs no read. A new entry's counters start at the row's,
// read at `nowMs`: what crosses it from that read on is counted. Returns the entries
// appended.
int GrowCatalogue(TAdapterCatalogue& catalogue, const std::vector<InterfaceRow>& rows,
                  IInterfaceTable& table, int screenWidth, std::uint64_t nowMs);

// The list position of a stored adapter choice: the entry with that interface name when the
// list has one; otherwise the stored position when the list has it, else 0 (all adapters).
int StoredAdapterPosition(const TAdapterCatalogue& catalogue, std::string_view name, int position);

// The interface name of the entry at a list position; empty for all adapters or no entry.
std::string AdapterNameAt(const TAdapterCatalogue& catalogue, int position);

// An adapter choice as the settings keep it: the list position and the interface name of
// the entry there (empty for all adapters), so the choice survives a list in another order.
struct TAdapterChoice {
    int Position = 0;
    std::string Name;
};

// The choice for the entry at a list position, as picked in the list; a position the list
// lacks keeps no name.
TAdapterChoice AdapterChoiceAt(const TAdapterCatalogue& catalogue, int position);

// The choice to select when the list is shown for a stored name and position: the stored
// adapter where the list still holds it (see StoredAdapterPosition), with the name of the
// entry actually selected.
TAdapterChoice ChooseAdapter(const TAdapterCatalogue& catalogue, std::string_view name,
                             int position);

// The four lines shown as the adapter list's hint: description, IP, MAC and name.
std::string AdapterHint(const TIfObj& entry);

} // namespace brennix
