#pragma once

#include "app/Toolkit.h"
#include "platform/EventLoop.h"

#include <functional>
#include <string>
#include <vector>

namespace brennix {

// The toolkit's part of the program, loaded the first time a window of it is needed, and the
// loop the program runs in: the program's own until then, the toolkit's from then on, which
// serves the program's (it stays loaded).
class TToolkitOnDemand {
public:
    // `opener`: the toolkit's entry where it is linked in; null loads it from its library
    // beside the program.
    TToolkitOnDemand(IJoinableLoop& loop, int& argc, char** argv, ToolkitOpener opener = nullptr);
    ~TToolkitOnDemand();
    TToolkitOnDemand(const TToolkitOnDemand&) = delete;
    TToolkitOnDemand& operator=(const TToolkitOnDemand&) = delete;

    // Loads it now where it is not yet; null when it cannot be, which is said once on the
    // standard error stream.
    IToolkit* Get();
    IToolkit* Loaded() const { return toolkit_.get(); }
    IEventLoop& Loop() const { return loop_; }

    // Called once, when it is loaded later than now.
    void SetOnLoad(std::function<void(IToolkit&)> loaded) { onLoad_ = std::move(loaded); }

    // Runs the loop until Quit; returns the toolkit's exit status, 0 without one.
    int Run();
    void Quit();

private:
    IJoinableLoop& loop_;
    int& argc_;
    char** argv_;
    ToolkitOpener opener_;
    std::unique_ptr<IToolkit> toolkit_;
    std::string whyNot_;
    std::function<void(IToolkit&)> onLoad_;
    bool tried_ = false;
    bool running_ = false;
    bool inToolkitLoop_ = false;
    bool quit_ = false;
};

// Where the toolkit's library is looked for: only beside the program's own file (as
// installed, `installRelative` from its folder; in a build tree or a portable copy, the
// folder itself), never on a search path the environment can change.
std::vector<std::string> ToolkitLibraryPlaces(const std::string& executable,
                                              const std::string& installRelative);

} // namespace brennix
