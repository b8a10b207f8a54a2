/*
 * Loads the toolkit library at the first request and moves the program from its own event loop
 * into the toolkit's. Get finds and opens the library once and keeps the outcome, good or bad.
 * When that happens while Run is inside the program's loop, Get stops that loop, and Run sees the
 * toolkit and enters its loop instead. Quit stops whichever loop is current.
 */
#include "app/ToolkitOnDemand.h"

#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace brennix {

namespace {

constexpr const char* kLibraryName = "brennix-qt.so";

std::string OwnExecutable() {
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

ToolkitOpener LoadOpener(std::string& whyNot) {
#ifdef BRENNIX_TOOLKIT_RELATIVE
    const std::string relative = BRENNIX_TOOLKIT_RELATIVE;
#else
    const std::string relative;
#endif
    std::string tried;
    // The first regular file found decides: if it cannot be loaded or lacks the entry, the search
    // ends there and later places are not tried.
    for (const auto& place : ToolkitLibraryPlaces(OwnExecutable(), relative)) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(place, error)) {
            tried += (tried.empty() ? "" : ", ") + place;
            continue;
        }
        // Never unloaded: the toolkit keeps threads and handlers of its own.
        void* library = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* why = dlerror();
            whyNot = why != nullptr ? why : place + " cannot be loaded";
            return nullptr;
        }
        auto* opener = reinterpret_cast<ToolkitOpener>(dlsym(library, kToolkitOpenerName));
        if (opener == nullptr) {
            whyNot = place + " is not Brennix's toolkit library";
            return nullptr;
        }
        return opener;
    }
    whyNot = std::string(kLibraryName) + " was not found (looked for " +
             (tried.empty() ? std::string("the program's own file") : tried) + ")";
    return nullptr;
}

} // namespace

std::vector<std::string> ToolkitLibraryPlaces(const std::string& executable,
                                              const std::string& installRelative) {
    std::vector<std::string> places;
    if (executable.empty()) {
        return places;
    }
    // With /usr/bin/brennix and ../lib/brennix the places are /usr/lib/brennix/brennix-qt.so, then
    // /usr/bin/brennix-qt.so.
    const std::filesystem::path folder = std::filesystem::path(executable).parent_path();
    if (!installRelative.empty()) {
        places.push_back((folder / installRelative / kLibraryName).lexically_normal().string());
    }
    places.push_back((folder / kLibraryName).lexically_normal().string());
    return places;
}

TToolkitOnDemand::TToolkitOnDemand(IJoinableLoop& loop, int& argc, char** argv,
                                   ToolkitOpener opener)
    : loop_(loop), argc_(argc), argv_(argv), opener_(opener) {}

TToolkitOnDemand::~TToolkitOnDemand() = default;

IToolkit* TToolkitOnDemand::Get() {
    if (toolkit_ != nullptr || tried_) {
        return toolkit_.get();
    }
    // Set before the attempt, so a failure is final: later calls return null without loading or
    // printing again.
    tried_ = true;
    ToolkitOpener opener = opener_ != nullptr ? opener_ : LoadOpener(whyNot_);
    if (opener != nullptr) {
        toolkit_.reset(opener(&argc_, argv_, &loop_, &whyNot_));
    }
    if (toolkit_ == nullptr) {
        std::fprintf(stderr,
                     "brennix: the options, history and menu windows cannot be opened: %s\n",
                     whyNot_.c_str());
        return nullptr;
    }
    if (onLoad_) {
        onLoad_(*toolkit_);
    }
    if (running_ && !inToolkitLoop_) {
        // Back in Run, the toolkit's loop goes on serving this one.
        loop_.Quit();
    }
    return toolkit_.get();
}

int TToolkitOnDemand::Run() {
    running_ = true;
    int status = 0;
    while (!quit_) {
        if (toolkit_ != nullptr) {
            inToolkitLoop_ = true;
            status = toolkit_->Run();
            inToolkitLoop_ = false;
            break;
        }
        loop_.Run();
        // The loop ended with no toolkit to go on with, so the program is done. Otherwise the
        // while condition is tested first, so a Quit asked for meanwhile still wins over entering
        // the toolkit's loop.
        if (toolkit_ == nullptr) {
            break;
        }
    }
    running_ = false;
    return status;
}

void TToolkitOnDemand::Quit() {
    // Never reset: a Quit that comes before Run makes Run return 0 at once.
    quit_ = true;
    if (inToolkitLoop_) {
        toolkit_->Quit();
    } else {
        loop_.Quit();
    }
}

} // namespace brennix
