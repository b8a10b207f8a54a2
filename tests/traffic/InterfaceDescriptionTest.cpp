/*
 * Checks the texts that describe network interfaces: how they are built from a name and a model,
 * how a number keeps one from lying inside another, and how the model is read from a udev record.
 * UniqueDescription takes the texts issued so far as an argument, while IssuedDescriptions holds
 * them itself between Issue and Release. The containment rule matters because the adapter
 * catalogue skips an adapter whose description extends one it already lists.
 */
#include "traffic/InterfaceDescription.h"

#include <gtest/gtest.h>

using namespace brennix;

namespace {

// Tries each pair in both directions, since "eth0 (ethernet)" lies inside "xeth0 (ethernet)" but
// not the other way round. Two equal texts fail as well, so the caller must add each text only
// once.
bool NoneInsideAnother(const std::vector<std::string>& all) {
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = 0; j < all.size(); ++j) {
            if (i != j && all[j].find(all[i]) != std::string::npos) {
                return false;
            }
        }
    }
    return true;
}

TEST(InterfaceDescription, NameAndModelInParentheses) {
    EXPECT_EQ(UniqueDescription("enp3s0", "Intel I211 Gigabit Network Connection", {}),
              "enp3s0 (Intel I211 Gigabit Network Connection)");
    // Parentheses inside the model are dropped and blanks around it trimmed, which leaves one pair
    // of parentheses, the one around the model.
    EXPECT_EQ(UniqueDescription("eth0", "  Foo (rev 3)\t\n", {}), "eth0 (Foo rev 3)");
    EXPECT_EQ(UniqueDescription("x", "", {}), "x (network interface)");
}

TEST(InterfaceDescription, NoDescriptionLiesInsideAnother) {
    // A clash can come from either side, so eth0 and xeth0 are tried in both orders. In the last
    // set veth0 should already hold "ethernet #2", so an eth0 whose model reads the same needs yet
    // another text.
    const std::vector<std::vector<std::pair<std::string, std::string>>> sets = {
        {{"eth1", "ethernet"}, {"eth10", "ethernet"}},
        {{"eth0", "ethernet"}, {"eth0.100", "vlan"}},
        {{"eth0", "ethernet"}, {"xeth0", "ethernet"}, {"eth0", "ethernet"}},
        {{"xeth0", "ethernet"}, {"eth0", "ethernet"}},
        {{"a", "m"}, {"ba", "m"}, {"cba", "m"}, {"a", "m (x)"}},
        {{"eth0", "ethernet"}, {"veth0", "ethernet"}, {"eth0", "ethernet #2"}},
    };
    for (const auto& set : sets) {
        std::vector<std::string> issued;
        for (const auto& [name, model] : set) {
            const auto text = UniqueDescription(name, model, issued);
            EXPECT_EQ(text.rfind(name + " (", 0), 0u) << text;
            // An interface that comes back with the same name and model gets its earlier text
            // again; adding it twice would make the check below fail on equal texts.
            if (std::find(issued.begin(), issued.end(), text) == issued.end()) {
                issued.push_back(text);
            }
        }
        EXPECT_TRUE(NoneInsideAnother(issued)) << ::testing::PrintToString(issued);
    }
}

TEST(InterfaceDescription, TheSameInterfaceKeepsItsDescription) {
    std::vector<std::string> issued{"eth0 (ethernet)", "xeth0 (ethernet #2)"};
    EXPECT_EQ(UniqueDescription("eth0", "ethernet", issued), "eth0 (ethernet)");
}

TEST(IssuedDescriptions, OnlyThosePresentOrKeptAreHeld) {
    IssuedDescriptions issued;
    const std::string eth0 = issued.Issue("eth0", "ethernet");
    const std::string kept = issued.Issue("usb0", "ethernet");
    issued.Keep(kept);
    // Each round issues one text and releases it, so the count stays at three: eth0, the kept usb0
    // and the current veth. Without the release the held texts would grow with every container
    // started.
    for (int i = 0; i < 10000; ++i) {
        const std::string name = "veth" + std::to_string(i);
        const std::string text = issued.Issue(name, "veth");
        ASSERT_EQ(text, name + " (veth)");
        ASSERT_EQ(issued.Held(), 3u) << i;
        issued.Release(text);
    }
    EXPECT_EQ(issued.Held(), 2u);
    issued.Release(kept);
    EXPECT_EQ(issued.Held(), 2u) << "a kept description stays after its interface is gone";
    // The plain text would contain the kept "usb0 (ethernet)", which still blocks it although its
    // interface was released.
    EXPECT_EQ(issued.Issue("xusb0", "ethernet"), "xusb0 (ethernet #2)");
    EXPECT_EQ(issued.Issue("usb0", "ethernet"), kept) << "back under its name";
    // Frees the text that "veth0 (ethernet)" would contain, so veth0 gets its description without
    // a number.
    issued.Release(eth0);
    EXPECT_EQ(issued.Issue("veth0", "ethernet"), "veth0 (ethernet)");
}

TEST(IssuedDescriptions, ADescriptionTwoInterfacesShareIsHeldUntilBothAreGone) {
    // A renamed interface and a new one under its old name, in one dump.
    IssuedDescriptions issued;
    const std::string first = issued.Issue("eth0", "ethernet");
    EXPECT_EQ(issued.Issue("eth0", "ethernet"), first);
    // One of two holders is gone, so the text still counts as taken and xeth0 has to be numbered.
    issued.Release(first);
    EXPECT_EQ(issued.Issue("xeth0", "ethernet"), "xeth0 (ethernet #2)");
    issued.Release(first);
    issued.Release(first); // more releases than issues change nothing
    // The one left is the text of xeth0.
    EXPECT_EQ(issued.Held(), 1u);
}

// The two properties may come in either order. The vendor is shortened and put in front unless the
// model already begins with it, as with Realtek. Without a model the result is empty, even when
// the vendor is known, and UniqueDescription then writes "network interface".
TEST(InterfaceDescription, ModelFromTheUdevRecord) {
    struct Case {
        const char* record;
        const char* model;
    };
    const Case cases[] = {
        {"I:123\nE:ID_VENDOR_FROM_DATABASE=Intel Corporation\n"
         "E:ID_MODEL_FROM_DATABASE=I211 Gigabit Network Connection\nG:systemd\n",
         "Intel I211 Gigabit Network Connection"},
        {"E:ID_MODEL_FROM_DATABASE=Realtek RTL8111\nE:ID_VENDOR_FROM_DATABASE=Realtek Semi\n",
         "Realtek RTL8111"},
        {"E:ID_MODEL_FROM_DATABASE=Only Model", "Only Model"},
        {"E:ID_VENDOR_FROM_DATABASE=Intel Corporation\nE:ID_NET_NAME=eth0\n", ""},
        {"", ""},
        {"E:ID_MODEL_FROM_DATABASE=\n", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ModelFromUdevRecord(c.record), c.model) << c.record;
    }
}

} // namespace
