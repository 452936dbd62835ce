// Text editing by character positions (from 1). Texts are UTF-8 and a character is a code
// point: every byte that is not a continuation byte starts one, so an edit never splits a
// multi-byte sequence, even in malformed text.
#include <algorithm>

#include "kavo/numbers/Numbers.h"

namespace kavo::numbers {

namespace {

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

bool StartsCharacter(std::string_view s, std::size_t byte) {
    return byte == 0 || byte >= s.size() || !IsContinuation(s[byte]);
}

long long CharCount(std::string_view s) {
    long long n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        n += StartsCharacter(s, i) ? 1 : 0;
    }
    return n;
}

// Byte offset of the character with 0-based index k; s.size() when k is past the end.
std::size_t ByteOffset(std::string_view s, long long k) {
    if (k <= 0) {
        return 0;
    }
    long long seen = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (!IsContinuation(s[i]) && ++seen == k) {
            return i;
        }
    }
    return s.size();
}

// Byte offset of the first occurrence of a that starts on a character.
std::size_t FindAt(std::string_view s, std::string_view a, std::size_t from) {
    for (std::size_t p = s.find(a, from); p != std::string_view::npos; p = s.find(a, p + 1)) {
        if (StartsCharacter(s, p) && StartsCharacter(s, p + a.size())) {
            return p;
        }
    }
    return std::string_view::npos;
}

}  // namespace

std::string DeleteChars(std::string_view s, int position, int count) {
    const long long length = CharCount(s);
    const long long i = position;
    if (i > length) {
        return std::string(s);
    }
    const long long n = std::max(0, count);
    const long long headChars = std::max(0LL, i - 1);
    const long long tailChars = std::clamp(length - (i + n - 1), 0LL, length - headChars);
    std::string out(s.substr(0, ByteOffset(s, headChars)));
    out += s.substr(ByteOffset(s, length - tailChars));
    return out;
}

std::string InsertText(std::string_view s, std::string_view t, int position) {
    if (s.empty()) {
        return std::string(t);
    }
    const long long length = CharCount(s);
    const long long i = std::clamp(static_cast<long long>(position), 1LL, length + 1);
    const std::size_t at = ByteOffset(s, i - 1);
    std::string out(s.substr(0, at));
    out += t;
    out += s.substr(at);
    return out;
}

std::string ReplaceChars(std::string_view s, int position, int count, std::string_view t) {
    return InsertText(DeleteChars(s, position, count), t, position);
}

std::string RemoveFirst(std::string_view s, std::string_view a) {
    const std::size_t p = a.empty() ? std::string_view::npos : FindAt(s, a, 0);
    if (p == std::string_view::npos) {
        return std::string(s);
    }
    std::string out(s.substr(0, p));
    out += s.substr(p + a.size());
    return out;
}

std::string ReplaceFirst(std::string_view s, std::string_view a, std::string_view b) {
    const std::size_t p = a.empty() ? std::string_view::npos : FindAt(s, a, 0);
    if (p == std::string_view::npos) {
        return std::string(s);
    }
    std::string out(s.substr(0, p));
    out += b;
    out += s.substr(p + a.size());
    return out;
}

std::string ReplaceAll(std::string_view s, std::string_view a, std::string_view b) {
    std::string out(s);
    if (a.empty()) {
        return out;
    }
    if (b.find(a) == std::string_view::npos) {
        // Replace, then search again from the start, so a replacement can complete a new
        // occurrence with the text around it. The text before the replaced place held no
        // occurrence, so the search resumes where one could begin: just before it.
        std::size_t from = 0;
        for (std::size_t p = FindAt(out, a, from); p != std::string::npos;
             p = FindAt(out, a, from)) {
            out.replace(p, a.size(), b);
            from = p >= a.size() ? p - a.size() + 1 : 0;
        }
        return out;
    }
    // A replacement that holds the text it replaces ("," by ",,") would feed the restart
    // forever: one left-to-right pass, replaced text never searched again.
    out.clear();
    std::size_t from = 0;
    for (std::size_t p = FindAt(s, a, 0); p != std::string_view::npos; p = FindAt(s, a, from)) {
        out += s.substr(from, p - from);
        out += b;
        from = p + a.size();
    }
    out += s.substr(from);
    return out;
}

DotSplit SplitAtFirstDot(std::string_view s) {
    const std::size_t p = s.find('.');
    if (p == std::string_view::npos) {
        return {std::string(s), {}};
    }
    return {std::string(s.substr(0, p)), std::string(s.substr(p + 1))};
}

}  // namespace kavo::numbers
