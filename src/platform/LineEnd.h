#pragma once

namespace brennix {

// How the lines of a text file end: "\n", or "\r\n" as Windows' own files and editors expect.
enum class LineEnd { Lf, CrLf };

// The line end of this system's text files.
LineEnd SystemLineEnd();

} // namespace brennix
