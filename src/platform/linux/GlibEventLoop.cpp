/*
 * Runs descriptor watches, timers and posted calls as GLib sources behind ids and std::function
 * callbacks. WatchFd, AddTimer and Post build a Source and pass it to Attach, which numbers it,
 * attaches it to the default context and stores it in sources_. GLib then calls Source::Fd or
 * Source::Timer, which run the callback and ask Continue whether the source lives on. GLib sees a
 * Source only through a raw pointer, so the GLib source must be destroyed before its Source is
 * freed; ~Source sees to that.
 */
#include "platform/linux/GlibEventLoop.h"

#include <glib.h>

namespace brennix {

namespace {

// Hangup and error are added whatever the caller asks for, so a watch with events 0 still hears
// them; Readable alone gives G_IO_IN, G_IO_PRI, G_IO_HUP and G_IO_ERR.
GIOCondition Condition(unsigned events) {
    unsigned condition = G_IO_HUP | G_IO_ERR;
    if ((events & IEventLoop::Readable) != 0) {
        condition |= G_IO_IN | G_IO_PRI;
    }
    if ((events & IEventLoop::Writable) != 0) {
        condition |= G_IO_OUT;
    }
    return static_cast<GIOCondition>(condition);
}

// A GSource that waits for one descriptor, whose events can be changed in place.
struct FdSource {
    // Must stay the first member: g_source_new allocates the whole struct but returns a GSource
    // pointer, which is cast back to FdSource.
    GSource base;
    gpointer tag;
    void* owner;
};

} // namespace

struct GlibEventLoop::Source {
    GlibEventLoop* loop = nullptr;
    Id id = 0;
    GSource* source = nullptr;
    int fd = -1;
    std::function<void(unsigned)> ready;
    std::function<bool()> tick;
    bool dispatching = false;
    bool removed = false;

    ~Source() {
        if (source != nullptr) {
            // Remove may have destroyed the GLib source already; the reference held since its
            // creation is dropped either way.
            if (g_source_is_destroyed(source) == 0) {
                g_source_destroy(source);
            }
            g_source_unref(source);
        }
    }

    static unsigned Events(GIOCondition condition) {
        unsigned events = 0;
        if ((condition & (G_IO_IN | G_IO_PRI)) != 0) {
            events |= IEventLoop::Readable;
        }
        if ((condition & G_IO_OUT) != 0) {
            events |= IEventLoop::Writable;
        }
        if ((condition & (G_IO_HUP | G_IO_ERR | G_IO_NVAL)) != 0) {
            events |= IEventLoop::Hangup;
        }
        return events;
    }

    // A call of a source may remove that source, or others; the source is freed only once
    // its call has returned.
    static gboolean Fd(GSource* g, GSourceFunc, gpointer) {
        auto* self = static_cast<Source*>(reinterpret_cast<FdSource*>(g)->owner);
        const GIOCondition condition =
            g_source_query_unix_fd(g, reinterpret_cast<FdSource*>(g)->tag);
        // Taken out before the callback, because Continue may free self and looks the entry up by
        // id.
        GlibEventLoop* loop = self->loop;
        const Id id = self->id;
        self->dispatching = true;
        self->ready(Events(condition));
        return loop->Continue(id, true) ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
    }

    static gboolean Timer(gpointer data) {
        auto* self = static_cast<Source*>(data);
        GlibEventLoop* loop = self->loop;
        const Id id = self->id;
        self->dispatching = true;
        const bool again = self->tick();
        return loop->Continue(id, again) ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
    }
};

GlibEventLoop::GlibEventLoop() : loop_(g_main_loop_new(nullptr, FALSE)) {}

GlibEventLoop::~GlibEventLoop() {
    sources_.clear();
    g_main_loop_unref(loop_);
}

bool GlibEventLoop::Continue(Id id, bool again) {
    const auto it = sources_.find(id);
    if (it == sources_.end()) {
        return false;
    }
    it->second->dispatching = false;
    if (it->second->removed || !again) {
        // GLib holds the source while it dispatches: our reference may go now.
        sources_.erase(it);
        return false;
    }
    return true;
}

IEventLoop::Id GlibEventLoop::Attach(std::unique_ptr<Source> source) {
    do {
        // Ids start at 1; 0 and ids still in use are passed over if the counter comes round.
        ++next_;
    } while (next_ == 0 || sources_.count(next_) != 0);
    source->loop = this;
    source->id = next_;
    g_source_attach(source->source, nullptr);
    sources_.emplace(next_, std::move(source));
    return next_;
}

IEventLoop::Id GlibEventLoop::WatchFd(int fd, unsigned events,
                                      std::function<void(unsigned events)> ready) {
    // Static because GLib keeps the pointer to this table while the source lives. With no prepare
    // or check function, GLib polls the added descriptor itself and dispatches when a condition is
    // met.
    static GSourceFuncs functions = {nullptr, nullptr, &Source::Fd, nullptr, nullptr, nullptr};
    auto source = std::make_unique<Source>();
    source->fd = fd;
    source->ready = std::move(ready);
    source->source = g_source_new(&functions, sizeof(FdSource));
    auto* fdSource = reinterpret_cast<FdSource*>(source->source);
    fdSource->tag = g_source_add_unix_fd(source->source, fd, Condition(events));
    fdSource->owner = source.get();
    return Attach(std::move(source));
}

void GlibEventLoop::SetFdEvents(Id watch, unsigned events) {
    const auto it = sources_.find(watch);
    // Timers and posted calls keep fd at -1, so their ids change nothing here.
    if (it == sources_.end() || it->second->fd < 0 || it->second->removed) {
        return;
    }
    GSource* g = it->second->source;
    g_source_modify_unix_fd(g, reinterpret_cast<FdSource*>(g)->tag, Condition(events));
}

IEventLoop::Id GlibEventLoop::AddTimer(std::chrono::milliseconds interval,
                                       std::function<bool()> tick) {
    auto source = std::make_unique<Source>();
    source->tick = std::move(tick);
    // A negative interval becomes 0: -5 ms fires at the next turn of the loop.
    source->source = g_timeout_source_new(
        static_cast<guint>(std::max<long long>(0, static_cast<long long>(interval.count()))));
    g_source_set_callback(source->source, &Source::Timer, source.get(), nullptr);
    return Attach(std::move(source));
}

IEventLoop::Id GlibEventLoop::Post(std::function<void()> run) {
    auto source = std::make_unique<Source>();
    // Returning false makes Continue erase the entry after its single run.
    source->tick = [run = std::move(run)] {
        run();
        return false;
    };
    source->source = g_idle_source_new();
    // Idle sources start at a lower priority and would wait behind busy timers and descriptors;
    // this puts posted calls level with them.
    g_source_set_priority(source->source, G_PRIORITY_DEFAULT);
    g_source_set_callback(source->source, &Source::Timer, source.get(), nullptr);
    return Attach(std::move(source));
}

void GlibEventLoop::Remove(Id id) {
    const auto it = sources_.find(id);
    if (it == sources_.end()) {
        return;
    }
    g_source_destroy(it->second->source);
    // Erasing now would destroy the std::function that is still running, so Continue erases the
    // entry instead.
    if (it->second->dispatching) {
        it->second->removed = true; // freed once its call returns
        return;
    }
    sources_.erase(it);
}

void GlibEventLoop::Run() {
    g_main_loop_run(loop_);
}

void GlibEventLoop::Quit() {
    g_main_loop_quit(loop_);
}

} // namespace brennix
