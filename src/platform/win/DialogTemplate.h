#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace brennix {

// Dialog units of a dialog in "MS Shell Dlg" 8 from pixels at 96 dots per inch: that font's
// base units are 6 × 13 pixels there, a dialog unit a quarter of the width and an eighth of
// the height. Windows scales dialog units with the font, so the dialog follows the screen's
// scale by itself.
constexpr std::int16_t DialogUnitsX(int pixels) {
    return static_cast<std::int16_t>((pixels * 4 + 3) / 6);
}
constexpr std::int16_t DialogUnitsY(int pixels) {
    return static_cast<std::int16_t>((pixels * 8 + 6) / 13);
}

// A dialog box template (the extended form a DIALOGEX resource compiles to) written in
// memory, so that a dialog can be made from a table at run time. Texts are UTF-8.
class DialogTemplate {
public:
    // Places and sizes are in dialog units; the size is the client area's. The font is
    // always "MS Shell Dlg" at 8 points.
    DialogTemplate(std::string_view title, std::uint32_t style, std::uint32_t exStyle,
                   std::int16_t width, std::int16_t height);

    void Add(std::string_view windowClass, std::string_view text, std::uint32_t style,
             std::uint32_t exStyle, std::int16_t x, std::int16_t y, std::int16_t width,
             std::int16_t height, std::uint32_t id);

    std::uint16_t Count() const { return count_; }
    // The template, to pass to CreateDialogIndirectParamW; valid until the next Add.
    const void* Data() const { return bytes_.data(); }
    std::size_t Size() const { return bytes_.size(); }

private:
    void Align(std::size_t to);
    template <class T> void Put(T value);
    void PutText(std::string_view text);

    std::vector<std::uint8_t> bytes_;
    std::uint16_t count_ = 0;
    std::size_t countAt_ = 0;
};

} // namespace brennix
