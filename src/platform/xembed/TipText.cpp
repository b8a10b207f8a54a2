/*
 * Turns UTF-8 text into plain ASCII by decoding one sequence at a time and passing each complete
 * one beyond ASCII to LookAlike. Malformed input does not stop it: the broken piece becomes '?'
 * and decoding resumes at the next unread byte.
 */
#include "platform/xembed/TipText.h"

namespace brennix {

namespace {

const char* LookAlike(char32_t c) {
    switch (c) {
    case 0x00A0: // no-break space
        return " ";
    case 0x00B7: // middle dot
    case 0x2013: // en dash
    case 0x2014: // em dash
    case 0x2212: // minus sign
        return "-";
    case 0x2248: // almost equal to
        return "~";
    case 0x2026: // ellipsis
        return "...";
    case 0x00D7: // multiplication sign
        return "x";
    default:
        return "?";
    }
}

} // namespace

std::string TipGlyphText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out.push_back(lead == '\n' || (lead >= 0x20 && lead < 0x7F) ? static_cast<char>(lead)
                                                                        : '?');
            ++i;
            continue;
        }
        const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // For the en dash, bytes E2 80 93, c goes from 2 to 0x80 to 0x2013, which LookAlike turns
        // into a hyphen.
        char32_t c = length == 4 ? lead & 0x07u : length == 3 ? lead & 0x0Fu : lead & 0x1Fu;
        int taken = 1;
        while (taken < length && i + static_cast<std::size_t>(taken) < utf8.size() &&
               (static_cast<unsigned char>(utf8[i + taken]) & 0xC0) == 0x80) {
            c = c << 6 | (static_cast<unsigned char>(utf8[i + taken]) & 0x3Fu);
            ++taken;
        }
        // A cut sequence gives one '?': E2 80 followed by A yields "?A".
        out += length == 1 || taken < length ? "?" : LookAlike(c);
        i += static_cast<std::size_t>(taken);
    }
    return out;
}

} // namespace brennix
