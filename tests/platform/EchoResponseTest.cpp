/*
 * Feeds canned server answers to an EchoResponse and checks the state, the body, whether the body
 * is whole, and the problem text. One table covers how a body's end is found and how answers fail;
 * further tests cover endless headers, a redirection's target and the text EchoRequest builds. The
 * bytes go in first and the close is told last, since End settles an answer that gives no length.
 */
#include "platform/EchoResponse.h"
#include "platform/EchoLookup.h"

#include <gtest/gtest.h>

#include <string>

using namespace brennix;
using State = EchoResponse::State;

namespace {

// Fed whole, and again a byte at a time, the way a slow network hands it over; `closed` when
// the server closes the connection after it.
EchoResponse Read(const std::string& sent, bool closed, bool byteByByte) {
    EchoResponse response;
    if (byteByByte) {
        for (const char c : sent) {
            // The view covers the loop's own copy of the byte, which is gone after this pass, so
            // the reader must copy what it keeps before Feed returns.
            response.Feed(std::string_view(&c, 1));
        }
    } else {
        response.Feed(sent);
    }
    // With 12 of 50 promised bytes read, the state stays Reading without End; with it, the state
    // is Done but the body is not whole.
    if (closed) {
        response.End();
    }
    return response;
}

} // namespace

TEST(EchoResponse, AnswersAsTheyArrive) {
    const std::string big(kEchoAnswerLimit + 10, '7');
    // In the chunked case the sizes 4 and 8 give "203." and "0.113.7\n", 12 bytes together; the
    // ";x=y" after a size is skipped, and the Content-Length of 99 is not waited for.
    const struct {
        const char* what;
        std::string sent;
        bool closed;
        State state;
        std::string body;
        bool whole;
        std::string problem;
    } cases[] = {
        {"sized", "HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\n203.0.113.7\nextra", false,
         State::Done, "203.0.113.7\n", true, ""},
        {"until closed", "HTTP/1.0 200 OK\r\n\r\n203.0.113.7\n", true, State::Done, "203.0.113.7\n",
         true, ""},
        {"bare line feeds", "HTTP/1.1 200 OK\nContent-Length: 3\n\n1.2", false, State::Done, "1.2",
         true, ""},
        {"chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 99\r\n\r\n"
         "4\r\n203.\r\n8;x=y\r\n0.113.7\n\r\n0\r\n\r\n",
         false, State::Done, "203.0.113.7\n", true, ""},
        {"chunked, cut off", "HTTP/1.1 200 OK\r\ntransfer-encoding: Chunked\r\n\r\nc\r\n203.0",
         true, State::Done, "203.0", false, ""},
        {"interim answer first",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\n"
         "Content-Length: 2\r\n\r\n42",
         false, State::Done, "42", true, ""},
        {"empty", "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n", false, State::Done, "",
         true, ""},
        {"sized, cut off", "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\n203.0.113.7\n", true,
         State::Done, "203.0.113.7\n", false, ""},
        {"stalled", "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\n203.0.113.7\n", false,
         State::Reading, "203.0.113.7\n", false, ""},
        {"longer than the limit", "HTTP/1.1 200 OK\r\n\r\n" + big, false, State::Done,
         big.substr(0, kEchoAnswerLimit), false, ""},
        {"an error status", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found", false,
         State::Failed, "", false, "The echo service answered 404 Not Found."},
        {"a redirection", "HTTP/1.1 301 Moved\r\nLocation: http://x/\r\n\r\n", false, State::Failed,
         "", false, "The echo service answered 301 Moved."},
        {"not HTTP", "SSH-2.0-OpenSSH\r\n\r\n", false, State::Failed, "", false,
         "The echo service's answer is not HTTP."},
        {"a bad length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", false, State::Failed, "",
         false, "The echo service's answer is not HTTP."},
        {"a bad chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false,
         State::Failed, "", false, "The echo service's answer is not HTTP."},
        {"closed before answering", "HTTP/1.1 200 OK\r\n", true, State::Failed, "", false,
         "The echo service closed the connection before it answered."},
        {"headers without end", "HTTP/1.1 200 OK\r\nX: " + std::string(kEchoHeaderLimit, 'a'),
         false, State::Failed, "", false,
         "The echo service's answer has more than 16 KB of headers."},
    };
    for (const auto& c : cases) {
        // Both ways must give the same result, so a line end or a chunk size split between two
        // Feed calls may not change it.
        for (const bool byteByByte : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (byteByByte ? ", byte by byte" : ", at once"));
            const EchoResponse response = Read(c.sent, c.closed, byteByByte);
            EXPECT_EQ(response.state(), c.state);
            EXPECT_EQ(response.body(), c.body);
            EXPECT_EQ(response.whole(), c.whole);
            EXPECT_EQ(response.problem(), c.problem);
        }
    }
}

// Headers that keep coming are cut off at the limit, however they arrive: nothing more is
// kept, and the reader says it is done with them.
TEST(EchoResponse, HeadersAreCapped) {
    EchoResponse response;
    EXPECT_EQ(response.Feed("HTTP/1.1 200 OK\r\n"), State::Reading);
    const std::string line = "X-Flood: " + std::string(1000, 'a') + "\r\n";
    std::size_t fed = 0;
    // A line is 1011 bytes. The assertion bounds the loop: a reader that went on past the limit
    // would fail the test instead of hanging it.
    while (response.Feed(line) == State::Reading) {
        fed += line.size();
        ASSERT_LT(fed, kEchoHeaderLimit);
    }
    EXPECT_EQ(response.state(), State::Failed);
    // Failed is final: the blank line that would end the headers, and the body after it, change
    // nothing.
    EXPECT_EQ(response.Feed("\r\n203.0.113.7\n"), State::Failed);
    EXPECT_EQ(response.body(), "");
}

TEST(EchoResponse, WhereARedirectionLeads) {
    EchoResponse response;
    // The answer counts as failed, yet its status and target stay readable. The header's name
    // matches in lower case, and the blanks around its value are dropped.
    response.Feed("HTTP/1.1 301 Moved\r\nlocation:  https://b.example/ip \r\n\r\n");
    EXPECT_EQ(response.state(), State::Failed);
    EXPECT_EQ(response.status(), 301);
    EXPECT_EQ(response.location(), "https://b.example/ip");
}

TEST(EchoResponse, TheRequest) {
    EXPECT_EQ(EchoRequest("api.ipify.org", "/"),
              "GET / HTTP/1.1\r\nHost: api.ipify.org\r\nUser-Agent: Brennix\r\n"
              "Accept: text/plain, */*\r\nConnection: close\r\n\r\n");
    // An empty path is asked for as "/". The 34 characters are the request line, 16, and the Host
    // line, 18, line ends included.
    EXPECT_EQ(EchoRequest("[::1]:8080", "").substr(0, 34),
              "GET / HTTP/1.1\r\nHost: [::1]:8080\r\n");
}
