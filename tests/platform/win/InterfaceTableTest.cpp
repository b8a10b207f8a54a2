#include "platform/win/IpHelperInterfaceTable.h"
#include "traffic/AdapterCatalogue.h"
#include "traffic/TrafficSampler.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>
#include <winsock2.h>
#include <ws2tcpip.h>

using namespace brennix;

namespace {

// Sends `bytes` bytes to itself through a TCP connection over 127.0.0.1 and waits until the
// other end has them.
bool SendOverLoopback(std::size_t bytes) {
    WSADATA wsa;
    // Winsock must be started before the first socket call; the WSACleanup at the end balances
    // this one.
    if (::WSAStartup(MAKEWORD(2, 2), &wsa) != 0) {
        return false;
    }
    bool ok = false;
    SOCKET listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // The port stays 0, so bind picks a free one. getsockname then writes it back into address,
    // which is what the sender connects to.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    if (listener != INVALID_SOCKET &&
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(listener, 1) == 0 &&
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        // Written by the reader thread and read here only after join, so it needs no lock.
        std::size_t received = 0;
        // Reading needs its own thread: with nobody taking the data, send would block as soon as
        // the socket buffers were full.
        std::thread reader([&] {
            SOCKET peer = ::accept(listener, nullptr, nullptr);
            char buffer[65536];
            int n = 0;
            // recv returns 0 once the sender has shut down its side and all data is read, which
            // ends the loop; an error ends it as well.
            while (peer != INVALID_SOCKET && (n = ::recv(peer, buffer, sizeof buffer, 0)) > 0) {
                received += static_cast<std::size_t>(n);
            }
            ::closesocket(peer);
        });
        SOCKET sender = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (::connect(sender, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            const std::string chunk(65536, 'b');
            std::size_t sent = 0;
            // send may take less than it was offered, so the loop counts what it really took. With
            // full chunks, 3,000,000 bytes are 45 times 65,536 and a last piece of 50,880.
            while (sent < bytes) {
                const int n = ::send(sender, chunk.data(),
                                     static_cast<int>(std::min(chunk.size(), bytes - sent)), 0);
                if (n <= 0) {
                    break;
                }
                sent += static_cast<std::size_t>(n);
            }
            ::shutdown(sender, SD_SEND);
        }
        ::closesocket(sender);
        reader.join();
        ok = received == bytes;
    }
    ::closesocket(listener);
    ::WSACleanup();
    return ok;
}

// The result points into rows and is valid only until that vector changes; null when no row is
// marked as loopback.
const InterfaceRow* Loopback(const std::vector<InterfaceRow>& rows) {
    const auto it =
        std::find_if(rows.begin(), rows.end(), [](const InterfaceRow& r) { return r.loopback; });
    return it == rows.end() ? nullptr : &*it;
}

// The real table with the loopback interface counted like a hardware adapter, so traffic
// the test makes on its own reaches the sampling and the all-adapters sum.
class LoopbackCounted final : public IInterfaceTable {
public:
    bool ReadInterfaces(std::vector<InterfaceRow>& rows) override {
        if (!table_.ReadInterfaces(rows)) {
            return false;
        }
        for (InterfaceRow& row : rows) {
            if (row.loopback) {
                row.loopback = false;
                row.connected = true;
                row.hardwareAddress = {0x02, 0, 0, 0, 0, 1};
                row.hardware = true;
                row.kind.clear();
            }
        }
        return true;
    }
    bool ReadAddresses(std::vector<AddressRow>& rows) override {
        return table_.ReadAddresses(rows);
    }

private:
    IpHelperInterfaceTable table_;
};

// Used as a lower bound in the checks, since other programs may use the loopback interface at the
// same time.
constexpr std::size_t kBytes = 3'000'000;

} // namespace

TEST(IpHelperInterfaceTable, ListsInterfacesWithUniqueDescriptionsAndAddresses) {
    IpHelperInterfaceTable table;
    std::vector<InterfaceRow> rows;
    ASSERT_TRUE(table.ReadInterfaces(rows));
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(),
                               [](const auto& a, const auto& b) { return a.index < b.index; }));
    for (const InterfaceRow& a : rows) {
        EXPECT_FALSE(a.name.empty());
        // Position 0 means the description starts with the name followed by " (".
        EXPECT_EQ(a.description.find(a.name + " ("), 0u) << a.description;
        EXPECT_EQ(a.counterBits, 64);
        for (const InterfaceRow& b : rows) {
            if (&a != &b) {
                // No description may be part of another, which is stricter than being different.
                // The two loops visit each pair both ways round.
                EXPECT_EQ(a.description.find(b.description), std::string::npos)
                    << a.description << " holds " << b.description;
            }
        }
    }
    const InterfaceRow* loopback = Loopback(rows);
    ASSERT_NE(loopback, nullptr);
    std::vector<InterfaceRow> again;
    ASSERT_TRUE(table.ReadInterfaces(again));
    ASSERT_NE(Loopback(again), nullptr);
    EXPECT_EQ(Loopback(again)->description, loopback->description) << "stable";

    std::vector<AddressRow> addresses;
    ASSERT_TRUE(table.ReadAddresses(addresses));
    // Addresses are kept in network byte order, hence htonl on the constant.
    const bool hasLocalhost = std::any_of(addresses.begin(), addresses.end(), [&](auto& a) {
        return a.address == htonl(INADDR_LOOPBACK) && a.index == loopback->index;
    });
    EXPECT_TRUE(hasLocalhost) << "127.0.0.1 on the loopback interface";
}

TEST(IpHelperInterfaceTable, LoopbackCountersGrowByWhatWasSent) {
    IpHelperInterfaceTable table;
    std::vector<InterfaceRow> before;
    ASSERT_TRUE(table.ReadInterfaces(before));
    ASSERT_NE(Loopback(before), nullptr);
    ASSERT_TRUE(SendOverLoopback(kBytes));
    std::vector<InterfaceRow> after;
    ASSERT_TRUE(table.ReadInterfaces(after));
    ASSERT_NE(Loopback(after), nullptr);
    // Sender and receiver are on the same interface, so both counters must grow by the full
    // amount.
    EXPECT_GE(Loopback(after)->sent - Loopback(before)->sent, kBytes);
    EXPECT_GE(Loopback(after)->received - Loopback(before)->received, kBytes);
}

TEST(IpHelperInterfaceTable, SampledTotalsHoldTheBytesSent) {
    LoopbackCounted table;
    TAdapterCatalogue catalogue;
    // Fills catalogue.Entries, which both ticks below work on.
    ASSERT_GT(GetAdapters(catalogue, table, 1920), 0);
    TSamplingState state;
    TTrafficSampler sampler(table);
    // The clock is made up: the ticks come at 1,001,000 and 1,002,000, exactly 1000 apart however
    // long the transfer really takes.
    std::uint64_t now = 1'000'000;
    state.LastTick = now;
    now += 1000;
    // The first tick only notes the counters' present values. The traffic must come after it, or
    // it would become part of the baseline and not be counted.
    ASSERT_EQ(sampler.Tick(state, catalogue.Entries, now, 1000, 1920), TickOutcome::Baseline);
    ASSERT_TRUE(SendOverLoopback(kBytes));
    now += 1000;
    ASSERT_EQ(sampler.Tick(state, catalogue.Entries, now, 1000, 1920), TickOutcome::Sampled);
    EXPECT_GE(state.WSessDLCurr, kBytes);
    EXPECT_GE(state.WSessULCurr, kBytes);
    // SpeedCounter is the position of the latest sample; at() throws if it lies outside the array.
    const TIfSpeed newest =
        catalogue.Entries.front()->SArr.at(static_cast<std::size_t>(state.SpeedCounter));
    EXPECT_GE(newest.DLSpeed, kBytes) << "one second's worth in the all-adapters entry";
}
