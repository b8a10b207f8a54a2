/*
 * Builds an extended dialog template as one growing byte vector, each field appended in the order
 * Windows reads it. The constructor writes the header, title and font, and each later Add appends
 * one control and updates the control count in the header. Controls therefore end up in the order
 * of the Add calls.
 */
#include "platform/win/DialogTemplate.h"

#include "platform/win/WideText.h"

#include <cstring>

namespace brennix {

namespace {

// DS_SETFONT | DS_SHELLFONT: the template carries the font, "MS Shell Dlg" mapped to the
// system's dialog face.
constexpr std::uint32_t kShellFont = 0x40 | 0x08;
constexpr std::uint16_t kPoints = 8;
constexpr std::uint16_t kNormalWeight = 400;

} // namespace

template <class T> void DialogTemplate::Put(T value) {
    // An offset rather than a pointer, since resize may move the bytes; memcpy because the offset
    // need not be aligned for T.
    const auto at = bytes_.size();
    bytes_.resize(at + sizeof(T));
    std::memcpy(bytes_.data() + at, &value, sizeof(T));
}

void DialogTemplate::Align(std::size_t to) {
    while (bytes_.size() % to != 0) {
        bytes_.push_back(0);
    }
}

void DialogTemplate::PutText(std::string_view text) {
    for (const wchar_t unit : Utf8ToWide(text)) {
        Put(static_cast<std::uint16_t>(unit));
    }
    Put(std::uint16_t{0});
}

DialogTemplate::DialogTemplate(std::string_view title, std::uint32_t style, std::uint32_t exStyle,
                               std::int16_t width, std::int16_t height) {
    Put(std::uint16_t{1});      // version
    Put(std::uint16_t{0xFFFF}); // the extended template's signature
    Put(std::uint32_t{0});      // help id
    Put(exStyle);
    Put(style | kShellFont);
    // Two 16-bit and three 32-bit fields come before, so this is offset 16; Add overwrites the
    // zero written here.
    countAt_ = bytes_.size();
    Put(std::uint16_t{0});
    Put(std::int16_t{0});
    Put(std::int16_t{0});
    Put(width);
    Put(height);
    Put(std::uint16_t{0}); // no menu
    Put(std::uint16_t{0}); // the dialog class
    PutText(title);
    Put(kPoints);
    Put(kNormalWeight);
    Put(std::uint8_t{0}); // not italic
    Put(std::uint8_t{1}); // DEFAULT_CHARSET
    PutText("MS Shell Dlg");
}

void DialogTemplate::Add(std::string_view windowClass, std::string_view text, std::uint32_t style,
                         std::uint32_t exStyle, std::int16_t x, std::int16_t y, std::int16_t width,
                         std::int16_t height, std::uint32_t id) {
    // Each control record must start on a 4-byte boundary, and the texts before it can end off
    // one: at size 62, two zero bytes bring it to 64.
    Align(4);
    Put(std::uint32_t{0}); // help id
    Put(exStyle);
    Put(style);
    Put(x);
    Put(y);
    Put(width);
    Put(height);
    Put(id);
    PutText(windowClass);
    PutText(text);
    Put(std::uint16_t{0}); // no creation data
    ++count_;
    std::memcpy(bytes_.data() + countAt_, &count_, sizeof(count_));
}

} // namespace brennix
