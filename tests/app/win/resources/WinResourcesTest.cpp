// A program carrying brennix.exe's resources reads them back as Windows does.
#include "settings/Version.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

// GetModuleFileNameW returns the number of characters copied without the terminator, so the resize
// cuts the buffer to the path itself. On failure it returns 0 and the path becomes empty.
std::wstring OwnPath() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

// Widens char by char without any conversion, which is right for ASCII text such as a version
// number.
std::wstring Widen(const char* text) {
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

} // namespace

TEST(WinResources, VersionIsTheProjects) {
    const std::wstring path = OwnPath();
    DWORD handle = 0;
    // A size of 0 means that the file has no version resource or cannot be read.
    const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> block(size);
    ASSERT_TRUE(::GetFileVersionInfoW(path.c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root block is the fixed, language-neutral part. VerQueryValueW returns pointers into the
    // block, so the block has to outlive them.
    ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // The major number is in the high word and the minor in the low one: 1.5 would be 0x00010005.
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(BRENNIX_VERSION_MINOR, BRENNIX_VERSION_MAJOR));
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    struct Field {
        const wchar_t* name;
        std::wstring value;
    };
    const Field fields[] = {{L"ProductName", L"Brennix"},
                            {L"ProductVersion", Widen(BRENNIX_VERSION_TEXT)},
                            {L"FileVersion", Widen(BRENNIX_VERSION_TEXT)},
                            {L"OriginalFilename", L"brennix.exe"}};
    for (const Field& field : fields) {
        // The strings are stored per language and code page, here 0409 for US English and 04B0 for
        // Unicode.
        const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + field.name;
        wchar_t* value = nullptr;
        ASSERT_TRUE(
            ::VerQueryValueW(block.data(), key.c_str(), reinterpret_cast<void**>(&value), &length))
            << field.name;
        EXPECT_EQ(std::wstring(value), field.value) << field.name;
    }
}

TEST(WinResources, IconHasEverySizeItIsShownAt) {
    for (int size : {16, 32, 48, 256}) {
        auto* icon =
            static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1),
                                            IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
        ASSERT_NE(icon, nullptr) << size;
        ICONINFO info{};
        // GetIconInfo makes new colour and mask bitmaps that belong to the caller, so both are
        // deleted below along with the icon, which was loaded without LR_SHARED.
        ASSERT_TRUE(::GetIconInfo(icon, &info));
        BITMAP colour{};
        ASSERT_TRUE(::GetObjectW(info.hbmColor, sizeof colour, &colour));
        EXPECT_EQ(colour.bmWidth, size);
        EXPECT_EQ(colour.bmHeight, size);
        ::DeleteObject(info.hbmColor);
        ::DeleteObject(info.hbmMask);
        ::DestroyIcon(icon);
    }
}

TEST(WinResources, ManifestMakesTheProcessPerMonitorAwareWithCommonControls6) {
    const DPI_AWARENESS_CONTEXT context = ::GetThreadDpiAwarenessContext();
    // Both versions of per-monitor awareness give this same value, so the V2 entry is seen only in
    // the settings below.
    EXPECT_EQ(::GetAwarenessFromDpiAwarenessContext(context), DPI_AWARENESS_PER_MONITOR_AWARE);
    // Wine answers the above for a program without a manifest too; the settings the loader
    // read from the manifest show that it is there and well-formed.
    struct Setting {
        const wchar_t* schema;
        const wchar_t* name;
        const wchar_t* value;
    };
    const Setting settings[] = {
        {L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness",
         L"PerMonitorV2, PerMonitor"},
        {L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware", L"true/pm"},
    };
    for (const Setting& setting : settings) {
        // The longest expected value, "PerMonitorV2, PerMonitor", takes 24 characters and a
        // terminator. The text is compared exactly, including the order of its items.
        wchar_t value[64] = {};
        SIZE_T length = 0;
        // A null context handle with no flags asks the active context, which is the process's own
        // unless another was activated.
        ASSERT_TRUE(::QueryActCtxSettingsW(0, nullptr, setting.schema, setting.name, value,
                                           std::size(value), &length))
            << setting.name;
        EXPECT_STREQ(value, setting.value);
    }

    // The common controls of version 6 are a side-by-side assembly: the process's activation
    // context, made from the manifest, then sends comctl32.dll to it.
    ACTCTX_SECTION_KEYED_DATA redirection{};
    // The call checks this size, so it must be set beforehand. Finding the entry is the whole
    // check; the data returned is not read.
    redirection.cbSize = sizeof redirection;
    ASSERT_TRUE(::FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION,
                                           L"comctl32.dll", &redirection));
}
