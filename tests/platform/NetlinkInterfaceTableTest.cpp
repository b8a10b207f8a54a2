/*
 * Reads the interface table of the running kernel and checks what holds on any Linux machine,
 * mostly through the loopback interface. ReadInterfaces fills a caller's vector with rows sorted
 * by index, and ReadAddresses gives addresses that refer to those rows by the same index. The last
 * test points the table at a made-up udev folder to see the description change.
 */
#include "platform/linux/NetlinkInterfaceTable.h"
#include "support/TempDir.h"

#include <arpa/inet.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace brennix;

namespace {

// The result points into rows, so it is valid only until that vector is filled again. Null means
// no row has that name.
const InterfaceRow* Find(const std::vector<InterfaceRow>& rows, const std::string& name) {
    for (const auto& row : rows) {
        if (row.name == name) {
            return &row;
        }
    }
    return nullptr;
}

// Every Linux network namespace has a loopback interface; it is the one row a test can
// count on without making interfaces of its own (the end-to-end test does that).
TEST(NetlinkInterfaceTable, ReadsTheLoopbackInterface) {
    NetlinkInterfaceTable table;
    std::vector<InterfaceRow> rows;
    ASSERT_TRUE(table.ReadInterfaces(rows));
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(),
                               [](const auto& a, const auto& b) { return a.index < b.index; }));
    const InterfaceRow* lo = Find(rows, "lo");
    ASSERT_NE(lo, nullptr);
    EXPECT_TRUE(lo->loopback);
    EXPECT_EQ(lo->counterBits, 64);
    EXPECT_EQ(lo->description, "lo (loopback)");
    for (const auto& row : rows) {
        EXPECT_EQ(row.description.rfind(row.name + " (", 0), 0u) << row.description;
    }
}

TEST(NetlinkInterfaceTable, CountersOnlyGrowAndRowsAreReused) {
    NetlinkInterfaceTable table;
    std::vector<InterfaceRow> first;
    std::vector<InterfaceRow> rows;
    ASSERT_TRUE(table.ReadInterfaces(first));
    for (int i = 0; i < 50; ++i) {
        // The same vector is passed each time; a read that appended to it instead of replacing its
        // rows would fail the size check below.
        ASSERT_TRUE(table.ReadInterfaces(rows)) << "read " << i;
    }
    ASSERT_EQ(rows.size(), first.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].index, first[i].index);
        EXPECT_EQ(rows[i].description, first[i].description) << "descriptions are stable";
        // Equal counts are fine, since an idle interface may carry nothing between the reads.
        EXPECT_GE(rows[i].received, first[i].received);
        EXPECT_GE(rows[i].sent, first[i].sent);
    }
}

TEST(NetlinkInterfaceTable, ReadsIPv4AddressesInNetworkOrder) {
    NetlinkInterfaceTable table;
    std::vector<InterfaceRow> rows;
    std::vector<AddressRow> addresses;
    ASSERT_TRUE(table.ReadInterfaces(rows));
    ASSERT_TRUE(table.ReadAddresses(addresses));
    const InterfaceRow* lo = Find(rows, "lo");
    ASSERT_NE(lo, nullptr);
    const bool loopbackAddress =
        std::any_of(addresses.begin(), addresses.end(), [&](const AddressRow& a) {
            return a.index == lo->index && a.address == htonl(0x7f000001);
        });
    // Linux gives lo its address when the interface is brought up, so on one that is down its
    // absence proves nothing.
    if (!lo->connected) {
        GTEST_SKIP() << "the loopback interface of this namespace is down";
    }
    EXPECT_TRUE(loopbackAddress);
}

TEST(NetlinkInterfaceTable, DescriptionsComeFromTheUdevDatabaseWhenThereIsOne) {
    NetlinkInterfaceTable probe;
    std::vector<InterfaceRow> rows;
    ASSERT_TRUE(probe.ReadInterfaces(rows));
    const InterfaceRow* lo = Find(rows, "lo");
    ASSERT_NE(lo, nullptr);

    TempDir udev;
    std::filesystem::create_directories(udev.file("data"));
    // The record is named after the interface index, which is why a first table had to be read.
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // second table looks for it.
    std::ofstream(udev.file("data/n" + std::to_string(lo->index)))
        << "E:ID_VENDOR_FROM_DATABASE=Acme Corp\nE:ID_MODEL_FROM_DATABASE=Loop (tm) 9000\n";
    NetlinkInterfaceTable table("/sys", udev.path());
    ASSERT_TRUE(table.ReadInterfaces(rows));
    // The read above refilled rows, so the earlier pointer may no longer be used.
    lo = Find(rows, "lo");
    ASSERT_NE(lo, nullptr);
    // "Corp" is dropped from the vendor and the parentheses around tm from the model.
    EXPECT_EQ(lo->description, "lo (Acme Loop tm 9000)");
}

} // namespace
