#include "platform/win/DialogLibraries.h"

namespace brennix {
namespace {

// The function `name` of `library`, loaded once and kept for the program's life. The
// library is found by the process's activation context, so the manifest's common controls 6
// are the ones loaded.
template <typename Function> Function* Resolve(const wchar_t* library, const char* name) {
    HMODULE module = LoadLibraryW(library);
    if (module == nullptr) {
        return nullptr;
    }
    // Through void (*)(), which every function pointer may be cast to and back.
    return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

} // namespace

BOOL InitCommonControlsOnDemand(const INITCOMMONCONTROLSEX* classes) {
    static auto* const function =
        Resolve<BOOL WINAPI(const INITCOMMONCONTROLSEX*)>(L"comctl32.dll", "InitCommonControlsEx");
    return function != nullptr && function(classes);
}

BOOL ChooseColorOnDemand(CHOOSECOLORW* choose) {
    static auto* const function =
        Resolve<BOOL WINAPI(CHOOSECOLORW*)>(L"comdlg32.dll", "ChooseColorW");
    return function != nullptr && function(choose);
}

BOOL ChooseFontOnDemand(CHOOSEFONTW* choose) {
    static auto* const function =
        Resolve<BOOL WINAPI(CHOOSEFONTW*)>(L"comdlg32.dll", "ChooseFontW");
    return function != nullptr && function(choose);
}

} // namespace brennix
