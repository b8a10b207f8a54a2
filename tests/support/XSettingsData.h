#pragma once
// Builds _XSETTINGS_SETTINGS data as an XSETTINGS manager (gsd-xsettings, xsettingsd) writes
// it, for the tests of its reading and for the stand-in manager on a test's X server.

#include <cstdint>
#include <string>
#include <string_view>

namespace brennix::xsettingstest {

class Builder {
public:
    explicit Builder(bool bigEndian = false) : bigEndian_(bigEndian) {
        data_.push_back(bigEndian ? 1 : 0);
        data_.append(3, '\0');
        Card(0, 4); // the manager's serial
        Card(0, 4); // the count, set by Data()
    }
    Builder& Integer(std::string_view name, std::int32_t value, std::int32_t serial = 0) {
        Head(0, name, serial);
        Card(static_cast<std::uint32_t>(value), 4);
        ++count_;
        return *this;
    }
    Builder& String(std::string_view name, std::string_view value, std::int32_t serial = 0) {
        Head(1, name, serial);
        Card(static_cast<std::uint32_t>(value.size()), 4);
        data_.append(value);
        Pad();
        ++count_;
        return *this;
    }
    Builder& Color(std::string_view name, std::int32_t serial = 0) {
        Head(2, name, serial);
        Card(0xffff, 2);
        Card(0, 2);
        Card(0, 2);
        Card(0xffff, 2);
        ++count_;
        return *this;
    }
    // The data with `count` settings announced (normally as many as were added).
    std::string Data(int count = -1) const {
        std::string data = data_;
        const auto n = static_cast<std::uint32_t>(count < 0 ? count_ : count);
        for (int i = 0; i < 4; ++i) {
            data[static_cast<std::size_t>(8 + i)] =
                static_cast<char>((n >> (8 * (bigEndian_ ? 3 - i : i))) & 0xff);
        }
        return data;
    }

private:
    void Card(std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            const int shift = 8 * (bigEndian_ ? bytes - 1 - i : i);
            data_.push_back(static_cast<char>((value >> shift) & 0xff));
        }
    }
    void Pad() {
        while (data_.size() % 4 != 0) {
            data_.push_back('\0');
        }
    }
    void Head(std::uint8_t type, std::string_view name, std::int32_t serial) {
        data_.push_back(static_cast<char>(type));
        data_.push_back('\0');
        Card(static_cast<std::uint32_t>(name.size()), 2);
        data_.append(name);
        Pad();
        Card(static_cast<std::uint32_t>(serial), 4);
    }

    bool bigEndian_;
    std::string data_;
    int count_ = 0;
};

} // namespace brennix::xsettingstest
