/*
 * Builds interface and address rows from rtnetlink dumps, adding details from sysfs and udev.
 * ReadInterfaces tries ReadCountersOnly when nothing was announced, and otherwise ReadLinks, which
 * passes each link through FillRow and Remember to the cache in known_. Every request goes through
 * Walk, which shares channel_, buffer_ and seq_, so one dump must end before the next begins.
 * TakeNews gathers announcements into flags that stay set until a read of the matching kind clears
 * them.
 */
#include "platform/linux/NetlinkInterfaceTable.h"

#include "platform/FileStore.h"
#include "platform/linux/NetlinkStats.h"

#include <algorithm>
#include <arpa/inet.h>
#include <linux/if_arp.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <sys/stat.h>

namespace brennix {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
// A dump that a change interrupted is not consistent; the next one almost always is.
constexpr int kDumpAttempts = 2;
// Counters-only reads that fail in a row before a kernel is taken not to offer them.
constexpr int kCounterRefusals = 3;

// Reuses the rows the caller's vector already holds, so their strings keep their capacity. The
// caller overwrites the row and at the end resizes to `used`: a vector of 5 rows and a dump of 3
// leaves used at 3, and the resize drops the last two.
template <typename Row> Row& NextRow(std::vector<Row>& rows, std::size_t& used) {
    if (used == rows.size()) {
        rows.emplace_back();
    }
    return rows[used++];
}

} // namespace

NetlinkInterfaceTable::NetlinkInterfaceTable(std::string sysRoot, std::string udevRoot)
    : NetlinkInterfaceTable(std::make_unique<RouteSocket>(), std::move(sysRoot),
                            std::move(udevRoot), std::make_unique<RouteChangeSocket>()) {}

NetlinkInterfaceTable::NetlinkInterfaceTable(std::unique_ptr<NetlinkChannel> channel,
                                             std::string sysRoot, std::string udevRoot,
                                             std::unique_ptr<RouteChangeSource> changes)
    : channel_(std::move(channel)), buffer_(kBufferSize), sysRoot_(std::move(sysRoot)),
      udevRoot_(std::move(udevRoot)), changes_(std::move(changes)) {}

NetlinkInterfaceTable::~NetlinkInterfaceTable() = default;

template <typename OnMessage>
DumpWalker::Step NetlinkInterfaceTable::Dump(std::uint16_t type, std::uint8_t family,
                                             OnMessage onMessage) {
    struct {
        nlmsghdr header;
        ifinfomsg body; // ifaddrmsg is smaller and starts with the family as well
    } request{};
    request.header.nlmsg_len = sizeof request;
    request.header.nlmsg_type = type;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = ++seq_;
    request.body.ifi_family = family;
    return Walk({reinterpret_cast<const char*>(&request), sizeof request}, onMessage);
}

// The request must carry the current seq_, since the walker is set up with that number. Done,
// Interrupted and Failed from the walker go back to the caller as they are; a failed send, an
// empty receive or a false from onMessage also counts as Failed.
template <typename OnMessage>
DumpWalker::Step NetlinkInterfaceTable::Walk(std::span<const char> request, OnMessage onMessage) {
    if (!channel_->Send(request)) {
        return DumpWalker::Step::Failed;
    }
    DumpWalker walker(seq_);
    NetlinkMessage message;
    for (;;) {
        switch (const auto step = walker.Next(message)) {
        case DumpWalker::Step::Message:
            if (!onMessage(message)) {
                return DumpWalker::Step::Failed;
            }
            break;
        case DumpWalker::Step::NeedData: {
            const std::size_t got = channel_->Receive(buffer_);
            if (got == 0) {
                return DumpWalker::Step::Failed;
            }
            walker.Feed({buffer_.data(), got});
            break;
        }
        default:
            return step;
        }
    }
}

void NetlinkInterfaceTable::TakeNews() {
    if (changes_) {
        const RouteNews news = changes_->Take();
        // Flags are only added to, because one caller may take news meant for another:
        // AddressesMayHaveChanged can take a link announcement that ReadInterfaces has yet to act
        // on.
        addressesChanged_ = addressesChanged_ || news.addresses;
        routesStale_ = routesStale_ || news.routes;
        linksChanged_ = linksChanged_ || news.links;
    }
}

bool NetlinkInterfaceTable::AddressesMayHaveChanged() {
    TakeNews();
    return changes_ == nullptr || addressesChanged_;
}

void NetlinkInterfaceTable::ReadDefaultRoutes() {
    for (int attempt = 0; attempt < kDumpAttempts; ++attempt) {
        defaultRoutes_.clear();
        // No news is taken during the dump, so a change announced meanwhile sets the flag again at
        // the next TakeNews.
        routesStale_ = false;
        const auto end = Dump(RTM_GETROUTE, AF_UNSPEC, [&](const NetlinkMessage& message) {
            if (message.type == RTM_NEWROUTE && ParseDefaultRoute(message.payload, hops_)) {
                // One route can have several next hops, and several routes can leave by one link;
                // repeated indexes do no harm to the binary search in ReadLinks.
                defaultRoutes_.insert(defaultRoutes_.end(), hops_.begin(), hops_.end());
            }
            return true;
        });
        if (end == DumpWalker::Step::Done) {
            std::sort(defaultRoutes_.begin(), defaultRoutes_.end());
            return;
        }
        if (end != DumpWalker::Step::Interrupted) {
            break;
        }
    }
    // Read again at the next chance; meanwhile no link is known to carry one.
    defaultRoutes_.clear();
    routesStale_ = true;
}

bool NetlinkInterfaceTable::ReadInterfaces(std::vector<InterfaceRow>& rows) {
    TakeNews();
    // Without announcements nothing can be ruled out: every read is a whole dump.
    if (changes_ != nullptr && !linksChanged_ && !routesStale_ && countersOffered_ &&
        ReadCountersOnly()) {
        // last_ is filled by now: linksChanged_ starts out true, so a whole dump has succeeded
        // before this path can be taken.
        rows = last_;
        return true;
    }
    // Stays true if the dump fails, so the next read is a whole dump as well and does not build on
    // last_, which a broken-off counters read may have updated in part.
    linksChanged_ = true;
    if (!ReadLinks(rows)) {
        return false;
    }
    if (changes_ != nullptr) {
        last_ = rows;
        linksChanged_ = false;
    }
    return true;
}

// Updates the counters of the last dump's rows; false when the answer names an interface
// the dump did not list, lacks one it listed, or the kernel does not answer the request.
bool NetlinkInterfaceTable::ReadCountersOnly() {
    const StatsRequest request = StatsDumpRequest(++seq_);
    std::size_t matched = 0;
    std::size_t cursor = 0;
    bool unlike = false; // the answer differs from the last dump
    StatsRecord stats;
    const auto end = Walk(request, [&](const NetlinkMessage& message) {
        if (message.type != RTM_NEWSTATS) {
            return true;
        }
        if (!ParseStatsMessage(message.payload, stats)) {
            unlike = true;
            return false;
        }
        // Both lists come in the kernel's order of interfaces: the next row is the one.
        if (cursor >= last_.size() || last_[cursor].index != stats.index) {
            const auto it = std::find_if(last_.begin(), last_.end(),
                                         [&](const auto& row) { return row.index == stats.index; });
            if (it == last_.end()) {
                unlike = true;
                return false;
            }
            // The search makes the order a matter of speed only. With last_ holding indexes 1, 2
            // and 5 and an answer of 1 and 5, the cursor stands on 2 when 5 comes, the search
            // moves it to position 2, and matched ends at 2 of 3, so the read returns false.
            cursor = static_cast<std::size_t>(it - last_.begin());
        }
        InterfaceRow& row = last_[cursor++];
        row.received = stats.received;
        row.sent = stats.sent;
        row.counterBits = 64;
        ++matched;
        return true;
    });
    // A kernel older than the request refuses it every time; a passing failure does not
    // make the counters-only read go for good.
    if (end == DumpWalker::Step::Failed && !unlike) {
        // The first two failures in a row leave this true (1 < 3, 2 < 3) and the third makes it
        // false. Nothing sets it back, so the table then keeps to whole dumps.
        countersOffered_ = ++countersRefused_ < kCounterRefusals;
    } else {
        countersRefused_ = 0;
    }
    if (end != DumpWalker::Step::Done || matched != last_.size()) {
        return false;
    }
    ++counterReads_;
    return true;
}

bool NetlinkInterfaceTable::ReadLinks(std::vector<InterfaceRow>& rows) {
    for (int attempt = 0; attempt < kDumpAttempts; ++attempt) {
        std::size_t used = 0;
        // Counted for each attempt, not each read: entries stamped by an interrupted attempt do
        // not pass for ones the completed attempt reported.
        ++dumps_;
        next_ = 0;
        const auto end = Dump(RTM_GETLINK, AF_UNSPEC, [&](const NetlinkMessage& message) {
            if (message.type != RTM_NEWLINK) {
                return true;
            }
            if (!ParseLinkMessage(message.payload, link_)) {
                return false;
            }
            FillRow(link_, NextRow(rows, used));
            return true;
        });
        if (end == DumpWalker::Step::Done) {
            rows.resize(used);
            // Only after a complete dump, as a partial one would drop interfaces that are still
            // there.
            ForgetVanished();
            // Waits until the link dump is over, because both use the same channel. If it fails,
            // the rows are still returned, with no default route marked.
            if (changes_ && routesStale_) {
                ReadDefaultRoutes();
            }
            for (InterfaceRow& row : rows) {
                row.defaultRoute =
                    std::binary_search(defaultRoutes_.begin(), defaultRoutes_.end(), row.index);
            }
            // Callers get rows by ascending index; the check spares a sort when the kernel already
            // listed them so.
            const auto byIndex = [](const auto& a, const auto& b) { return a.index < b.index; };
            if (!std::is_sorted(rows.begin(), rows.end(), byIndex)) {
                std::sort(rows.begin(), rows.end(), byIndex);
            }
            return true;
        }
        if (end != DumpWalker::Step::Interrupted) {
            return false;
        }
    }
    return false;
}

void NetlinkInterfaceTable::FillRow(const LinkRecord& link, InterfaceRow& row) {
    row.index = link.index;
    row.name.assign(link.name);
    // Linux names a tap "tun" too; only its Ethernet frames tell it apart.
    row.kind.assign(link.kind == "tun" && link.type == ARPHRD_ETHER ? "tap" : link.kind);
    row.masterIndex = link.master;
    row.loopback = link.Loopback();
    row.connected = link.Connected();
    row.hardwareAddress = link.hardwareAddress;
    row.received = link.received;
    row.sent = link.sent;
    row.counterBits = link.counterBits;
    // The reference holds only until known_ next grows, so its values are copied into the row at
    // once.
    const Known& known = Remember(link);
    row.description = known.description;
    row.speedBitsPerSecond = known.speed;
    row.hardware = known.hardware;
}

NetlinkInterfaceTable::Known& NetlinkInterfaceTable::Remember(const LinkRecord& link) {
    const bool connected = link.Connected();
    // A dump lists the interfaces in the order of the last one, so the entry after the last
    // match is almost always the one; the search is for the others.
    auto it = known_.begin() + static_cast<std::ptrdiff_t>(std::min(next_, known_.size()));
    // With known_ holding indexes 1, 2 and 3 and next_ at 1, link 2 matches at once. If 2 is gone
    // and 3 comes instead, the search finds it and next_ becomes 3.
    if (it == known_.end() || it->index != link.index) {
        it = std::find_if(known_.begin(), known_.end(),
                          [&](const Known& k) { return k.index == link.index; });
    }
    if (it == known_.end()) {
        // The empty name and the inverted state make a new entry differ in both tests below, so
        // its description, device and speed are all looked up.
        known_.push_back(Known{link.index, {}, {}, !connected, 0, 0});
        it = known_.end() - 1;
    }
    next_ = static_cast<std::size_t>(it - known_.begin()) + 1;
    it->lastDump = dumps_;
    if (it->name != link.name) {
        // A new entry has no name yet and so no description to give back.
        if (!it->name.empty()) {
            issued_.Release(it->description);
        }
        it->name = link.name;
        it->description = issued_.Issue(link.name, DescribeModel(link));
        // The new description has not been kept yet; KeepAddressed does so if an address read
        // shows this interface.
        it->kept = false;
        it->hardware = HasDevice(link.name);
        it->connected = !connected; // a renamed interface may be another device: look again
    }
    // The link speed is negotiated when the carrier comes up; read it only then.
    if (it->connected != connected) {
        it->connected = connected;
        // An interface that is not connected has speed 0, without a look in sysfs.
        it->speed = connected ? ReadSpeed(it->name) : 0;
    }
    return *it;
}

void NetlinkInterfaceTable::ForgetVanished() {
    // The predicate runs once for each entry, so each vanished description is released once.
    std::erase_if(known_, [&](const Known& k) {
        if (k.lastDump == dumps_) {
            return false;
        }
        issued_.Release(k.description);
        return true;
    });
}

void NetlinkInterfaceTable::KeepAddressed(const std::vector<AddressRow>& addresses) {
    std::vector<std::uint32_t> indexes;
    indexes.reserve(addresses.size());
    for (const AddressRow& address : addresses) {
        indexes.push_back(address.index);
    }
    std::sort(indexes.begin(), indexes.end());
    for (Known& known : known_) {
        // The kept flag stops a second Keep for the same description on later reads. An interface
        // with two addresses appears twice in indexes, which the search does not mind.
        if (!known.kept && std::binary_search(indexes.begin(), indexes.end(), known.index)) {
            issued_.Keep(known.description);
            known.kept = true;
        }
    }
}

// Goes from the most specific source to the least: the model in the udev record (data/n3 for index
// 3), then wireless, then the kernel's link kind, then the hardware type. The result is raw text,
// which Remember passes through Issue before use.
std::string NetlinkInterfaceTable::DescribeModel(const LinkRecord& link) const {
    std::string record;
    if (ReadWholeFile(udevRoot_ + "/data/n" + std::to_string(link.index), record)) {
        std::string model = ModelFromUdevRecord(record);
        if (!model.empty()) {
            return model;
        }
    }
    const std::string base = sysRoot_ + "/class/net/" + std::string(link.name);
    struct stat st {};
    if (::stat((base + "/wireless").c_str(), &st) == 0 ||
        ::stat((base + "/phy80211").c_str(), &st) == 0) {
        return "wireless";
    }
    if (!link.kind.empty()) {
        return std::string(link.kind);
    }
    if (link.type == ARPHRD_LOOPBACK) {
        return "loopback";
    }
    if (link.type == ARPHRD_ETHER) {
        // A device entry in sysfs sets an adapter with hardware behind it apart from a purely
        // software one.
        return ::stat((base + "/device").c_str(), &st) == 0 ? "ethernet" : "virtual ethernet";
    }
    return "virtual";
}

bool NetlinkInterfaceTable::HasDevice(std::string_view name) const {
    // These names would not lead to an interface's own folder: \"..\" would look for class/device.
    if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..") {
        return false;
    }
    struct stat st {};
    return ::stat((sysRoot_ + "/class/net/" + std::string(name) + "/device").c_str(), &st) == 0;
}

std::uint64_t NetlinkInterfaceTable::ReadSpeed(const std::string& name) const {
    std::string text;
    if (name.find('/') != std::string::npos || name == "." || name == ".." ||
        !ReadWholeFile(sysRoot_ + "/class/net/" + name + "/speed", text)) {
        return 0;
    }
    char* end = nullptr;
    // The file holds megabits per second and a newline, where strtoll stops: \"1000\" gives 1000,
    // returned as 1000000000 bits per second.
    const long long mbits = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || mbits <= 0) {
        return 0; // -1 or EINVAL: the driver does not know
    }
    return static_cast<std::uint64_t>(mbits) * 1000000U;
}

bool NetlinkInterfaceTable::ReadAddresses(std::vector<AddressRow>& rows) {
    TakeNews();
    // Announcements taken from here on are of addresses this read may not show.
    addressesChanged_ = false;
    for (int attempt = 0; attempt < kDumpAttempts; ++attempt) {
        std::size_t used = 0;
        const auto end = Dump(RTM_GETADDR, AF_INET, [&](const NetlinkMessage& message) {
            if (message.type != RTM_NEWADDR) {
                return true;
            }
            AddressRow address;
            // Other address families are passed over, but a malformed message fails the whole read
            // rather than leave an address out unnoticed.
            switch (ParseAddressMessage(message.payload, address)) {
            case AddressParse::Address:
                NextRow(rows, used) = address;
                return true;
            case AddressParse::NotIPv4:
                return true;
            case AddressParse::Malformed:
                break;
            }
            return false;
        });
        if (end == DumpWalker::Step::Done) {
            rows.resize(used);
            // Done only for a complete dump, since keeping a description cannot be taken back
            // here.
            KeepAddressed(rows);
            std::stable_sort(rows.begin(), rows.end(),
                             [](const AddressRow& a, const AddressRow& b) {
                                 return ntohl(a.address) < ntohl(b.address);
                             });
            return true;
        }
        if (end != DumpWalker::Step::Interrupted) {
            break;
        }
    }
    // The read failed, so AddressesMayHaveChanged goes on answering true until one succeeds.
    addressesChanged_ = true;
    return false;
}

} // namespace brennix
