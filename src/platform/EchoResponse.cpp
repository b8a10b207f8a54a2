/*
 * Builds the GET for an echo service and parses the HTTP/1 answer piece by piece, however the
 * connection splits it. Feed gathers the headers until a blank line, has ReadHead pick out the
 * status and the body's framing, then takes the body by stated length, by chunks or until the
 * connection closes. The position between calls lives in `part_`, `left_` and `line_`, so pieces
 * must be fed in the order they arrived. End is for the close of the connection; once the state is
 * Done or Failed, neither call changes anything.
 */
#include "platform/EchoResponse.h"

#include "platform/EchoLookup.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace brennix {
namespace {

// A chunk-size line, or the line end after a chunk, is a few characters.
constexpr std::size_t kChunkLineLimit = 256;
// Enough of a reason phrase to say what the server meant.
constexpr std::size_t kReasonLimit = 200;

// The carriage return is dropped only at the back, where it stays when a line is cut at its line
// feed. The result points into the caller's text, so whatever must outlive that text is copied.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

bool SameWord(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads as many characters of `b` as `a` has. The
    // casts matter too: tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool Contains(std::string_view text, std::string_view word) {
    // Adding to `at` rather than subtracting the sizes keeps a text shorter than the word from
    // wrapping round; the loop then never runs.
    for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
        if (SameWord(text.substr(at, word.size()), word)) {
            return true;
        }
    }
    return false;
}

// A number of `base` that fits, with nothing else in `text`.
bool ReadNumber(std::string_view text, unsigned base, unsigned long long& value) {
    // Sixteen digits are the most that surely fit: 16 hex digits fill exactly 64 bits, and 16
    // decimal ones stay far below that. "1a" in base 16 gives 1 * 16 + 10 = 26.
    if (text.empty() || text.size() > 16) {
        return false;
    }
    value = 0;
    for (const char c : text) {
        const auto lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        unsigned digit = 0;
        if (lower >= '0' && lower <= '9') {
            digit = static_cast<unsigned>(lower - '0');
        } else if (base == 16 && lower >= 'a' && lower <= 'f') {
            digit = static_cast<unsigned>(lower - 'a' + 10);
        } else {
            return false;
        }
        value = value * base + digit;
    }
    return true;
}

// Where the headers end, and how long the blank line that ends them is.
std::size_t HeadEnd(std::string_view head, std::size_t& mark) {
    const std::size_t crlf = head.find("\r\n\r\n");
    const std::size_t lf = head.find("\n\n");
    // Bare line feeds are accepted as well, and the earlier blank line wins, so that one inside
    // the body is not taken for the end of the headers.
    if (lf != std::string_view::npos && (crlf == std::string_view::npos || lf < crlf)) {
        mark = 2;
        return lf;
    }
    mark = 4;
    return crlf;
}

} // namespace

std::string EchoRequest(std::string_view host, std::string_view path) {
    std::string request = "GET ";
    request += path.empty() ? std::string_view("/") : path;
    request += " HTTP/1.1\r\nHost: ";
    request += host;
    request += "\r\nUser-Agent: Brennix\r\nAccept: text/plain, */*\r\nConnection: close\r\n\r\n";
    return request;
}

EchoResponse::State EchoResponse::Fail(std::string problem) {
    problem_ = std::move(problem);
    state_ = State::Failed;
    return state_;
}

EchoResponse::State EchoResponse::Finish(bool whole) {
    whole_ = whole;
    state_ = State::Done;
    return state_;
}

// Works on `head_` already cut before the blank line, so the last header has no line end. False
// means that Fail has set the state.
bool EchoResponse::ReadHead() {
    std::string_view head = head_;
    const std::size_t lineEnd = head.find('\n');
    const std::string_view statusLine = Trimmed(head.substr(0, lineEnd));
    unsigned long long status = 0;
    // In "HTTP/1.1 200 OK" the space is at index 8, the code at 9 to 11 and the next space at 12.
    // The size test must precede the indexing.
    if (statusLine.substr(0, 7) != "HTTP/1." || statusLine.size() < 12 || statusLine[8] != ' ' ||
        !ReadNumber(statusLine.substr(9, 3), 10, status) ||
        (statusLine.size() > 12 && statusLine[12] != ' ')) {
        Fail("The echo service's answer is not HTTP.");
        return false;
    }
    status_ = static_cast<int>(status);
    reason_ = std::string(Trimmed(statusLine.substr(std::min<std::size_t>(12, statusLine.size())))
                              .substr(0, kReasonLimit));
    head.remove_prefix(lineEnd == std::string_view::npos ? head.size() : lineEnd + 1);
    while (!head.empty()) {
        const std::size_t end = head.find('\n');
        const std::string_view line = head.substr(0, end);
        head.remove_prefix(end == std::string_view::npos ? head.size() : end + 1);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        const std::string_view name = Trimmed(line.substr(0, colon));
        const std::string_view value = Trimmed(line.substr(colon + 1));
        if (SameWord(name, "Location")) {
            location_ = std::string(value);
        } else if (SameWord(name, "Transfer-Encoding")) {
            chunked_ = chunked_ || Contains(value, "chunked");
        } else if (SameWord(name, "Content-Length")) {
            // The length goes straight into `left_`, which Feed counts down as the body arrives.
            if (!ReadNumber(value, 10, left_)) {
                Fail("The echo service's answer is not HTTP.");
                return false;
            }
            sized_ = true;
        }
    }
    // A chunked body ends with its last chunk, whatever length is given.
    sized_ = sized_ && !chunked_;
    return true;
}

std::size_t EchoResponse::TakeBody(std::string_view bytes) {
    const std::size_t room = kEchoAnswerLimit - body_.size();
    body_.append(bytes.substr(0, room));
    return std::min(bytes.size(), room);
}

EchoResponse::State EchoResponse::Feed(std::string_view bytes) {
    if (state_ != State::Reading) {
        return state_;
    }
    if (part_ == Part::Head) {
        const std::size_t room = kEchoHeaderLimit - head_.size();
        // Bytes held from earlier calls are not in `bytes`, so they are subtracted when the
        // headers are cut off it. With 100 held, ending in "\r\n\r", and "\nabc" arriving, `end`
        // is 97 and 97 + 4 - 100 = 1 byte is dropped, leaving "abc".
        const std::size_t before = head_.size();
        head_.append(bytes.substr(0, room));
        std::size_t mark = 0;
        const std::size_t end = HeadEnd(head_, mark);
        if (end == std::string::npos) {
            return head_.size() >= kEchoHeaderLimit
                       ? Fail("The echo service's answer has more than " +
                              std::to_string(kEchoHeaderLimit / 1024) + " KB of headers.")
                       : state_;
        }
        // What came after the blank line belongs to the body.
        bytes.remove_prefix(end + mark - before);
        head_.resize(end);
        if (!ReadHead()) {
            return state_;
        }
        if (status_ >= 100 && status_ < 200) {
            // An interim answer: the real one follows.
            head_.clear();
            location_.clear();
            chunked_ = sized_ = false;
            return Feed(bytes);
        }
        // By now the status, reason and location are stored, so a caller can still read where a
        // redirect leads after the failure.
        if (status_ < 200 || status_ > 299) {
            std::string problem = "The echo service answered " + std::to_string(status_);
            if (!reason_.empty()) {
                problem += " " + reason_;
            }
            return Fail(problem + ".");
        }
        part_ = chunked_ ? Part::ChunkSize : Part::Body;
        if (sized_ && left_ == 0) {
            return Finish(true);
        }
    }
    if (part_ != Part::Body) {
        return FeedChunks(bytes);
    }
    if (sized_) {
        bytes = bytes.substr(
            0, static_cast<std::size_t>(std::min<unsigned long long>(left_, bytes.size())));
        left_ -= bytes.size();
    }
    TakeBody(bytes);
    if (sized_ && left_ == 0) {
        return Finish(true);
    }
    // Without a stated length, reaching the limit ends the answer as not whole, even at exactly
    // that size, since more could follow.
    return body_.size() >= kEchoAnswerLimit ? Finish(false) : state_;
}

EchoResponse::State EchoResponse::FeedChunks(std::string_view bytes) {
    while (!bytes.empty() && state_ == State::Reading) {
        if (part_ == Part::ChunkData) {
            const auto take =
                static_cast<std::size_t>(std::min<unsigned long long>(left_, bytes.size()));
            TakeBody(bytes.substr(0, take));
            bytes.remove_prefix(take);
            left_ -= take;
            if (body_.size() >= kEchoAnswerLimit) {
                return Finish(false);
            }
            if (left_ == 0) {
                part_ = Part::ChunkEnd;
            }
            continue;
        }
        const char c = bytes.front();
        bytes.remove_prefix(1);
        if (c != '\n') {
            if (line_.size() >= kChunkLineLimit) {
                return Fail("The echo service's answer is not HTTP.");
            }
            line_ += c;
            continue;
        }
        // A moved-from string has unspecified contents, hence the clear before the next line is
        // gathered.
        const std::string line = std::move(line_);
        line_.clear();
        if (part_ == Part::ChunkEnd) {
            part_ = Part::ChunkSize;
            continue;
        }
        unsigned long long size = 0;
        // Anything after a semicolon is a chunk extension and is ignored.
        if (!ReadNumber(Trimmed(std::string_view(line).substr(0, line.find(';'))), 16, size)) {
            return Fail("The echo service's answer is not HTTP.");
        }
        if (size == 0) {
            return Finish(true);
        }
        left_ = size;
        part_ = Part::ChunkData;
    }
    return state_;
}

// A body cut short of its stated length or last chunk still ends as Done, with what had come and
// `whole_` false.
EchoResponse::State EchoResponse::End() {
    if (state_ != State::Reading) {
        return state_;
    }
    if (part_ == Part::Head) {
        return Fail("The echo service closed the connection before it answered.");
    }
    // Only a body of no stated length ends with the connection.
    return Finish(part_ == Part::Body && !sized_);
}

} // namespace brennix
