#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brennix {

// The most of an echo service's status line and headers that is taken in; a real answer's
// are well under a kilobyte.
inline constexpr std::size_t kEchoHeaderLimit = 16 * 1024;

// The GET an echo service is asked, closing the connection after its answer. `host` is as it
// goes in the Host header (with its port when that is not the scheme's own).
std::string EchoRequest(std::string_view host, std::string_view path);

// Reads an HTTP/1 answer as it arrives, keeping no more of it than the address needs: at most
// kEchoHeaderLimit bytes of headers and kEchoAnswerLimit of body. Once it is no longer Reading
// the rest of the answer is not wanted.
class EchoResponse {
public:
    enum class State { Reading, Done, Failed };

    State Feed(std::string_view bytes);
    // The server closed the connection.
    State End();

    State state() const { return state_; }
    // The answer's status code and reason phrase, once the headers are in.
    int status() const { return status_; }
    const std::string& reason() const { return reason_; }
    // Where an answer of status 3xx sends the asker (a Location header), else empty.
    const std::string& location() const { return location_; }
    // The start of the body; `whole` when it is all of it.
    const std::string& body() const { return body_; }
    bool whole() const { return whole_; }
    // Why it failed, in words for the user.
    const std::string& problem() const { return problem_; }

private:
    enum class Part { Head, Body, ChunkSize, ChunkData, ChunkEnd };

    State Fail(std::string problem);
    State Finish(bool whole);
    bool ReadHead();
    std::size_t TakeBody(std::string_view bytes);
    State FeedChunks(std::string_view bytes);

    State state_ = State::Reading;
    Part part_ = Part::Head;
    std::string head_;
    std::string line_;
    int status_ = 0;
    std::string reason_;
    std::string location_;
    bool chunked_ = false;
    bool sized_ = false;
    unsigned long long left_ = 0;
    std::string body_;
    bool whole_ = false;
    std::string problem_;
};

} // namespace brennix
