/*
 * Checks the conversions between UTF-8 and the UTF-16 of Windows, the turning of slashes in paths,
 * and the cutting of text to a number of UTF-16 units.
 */
#include "platform/win/WideText.h"

#include <gtest/gtest.h>

using namespace brennix;

TEST(WideText, RoundTripsEveryPlane) {
    const std::string texts[] = {"", "plain", "Zürich 5 €", "日本語", "emoji 😀 outside the BMP"};
    for (const std::string& text : texts) {
        EXPECT_EQ(WideToUtf8(Utf8ToWide(text)), text);
    }
    // A round trip would also succeed if both directions were wrong in the same way, so these two
    // compare one direction with literals.
    EXPECT_EQ(Utf8ToWide("Zürich €"), L"Z\u00fcrich \u20ac");
    // wchar_t has 16 bits on Windows, so this literal is the surrogate pair D83D DE00.
    EXPECT_EQ(Utf8ToWide("😀"), L"\U0001F600");
}

TEST(WideText, NativePathsKeepTheirPrefixes) {
    struct Case {
        const char* path;
        const wchar_t* native;
    };
    const Case cases[] = {
        {R"(\\server\share\tools\brennix.ini)", LR"(\\server\share\tools\brennix.ini)"},
        {"//server/share/tools/brennix.ini", LR"(\\server\share\tools\brennix.ini)"},
        {R"(\\?\C:\very\long\brennix.ini)", LR"(\\?\C:\very\long\brennix.ini)"},
        {"C:/Programme/Brennix/../brennix.ini", LR"(C:\Programme\Brennix\..\brennix.ini)"},
        {"C:\\Müller\\日本\\brennix.ini", L"C:\\M\u00fcller\\\u65e5\u672c\\brennix.ini"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NativePath(c.path), c.native) << c.path;
    }
}

TEST(WideText, CutsToAFieldWithoutSplittingAPair) {
    // 127 units are what a tray tip's field of 128 holds beside its terminator.
    const std::wstring long127(127, L'x');
    struct Case {
        std::wstring text;
        std::size_t units;
        std::wstring cut;
    };
    const Case cases[] = {
        {L"", 127, L""},
        {L"short\r\ntip", 127, L"short\r\ntip"},
        {long127, 127, long127},
        {long127 + L"yz", 127, long127},
        // A character outside the BMP is two units: it goes whole or not at all.
        {std::wstring(126, L'x') + L"\U0001F600", 127, std::wstring(126, L'x')},
        {std::wstring(125, L'x') + L"\U0001F600z", 127, std::wstring(125, L'x') + L"\U0001F600"},
        {L"\U0001F600", 1, L""},
        {L"abc", 0, L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CutToUnits(c.text, c.units), c.cut) << c.text.size() << " units into " << c.units;
    }
}
