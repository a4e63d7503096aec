/*
 * Converts between the 8-bit text the suite keeps and QString, splits and joins lines, prints and
 * reads numbers in the platform's style, maps case, and offers 1-based string functions. Text that
 * holds a byte above 127 and is valid UTF-8, as isUtf8WithHighBytes decides, is treated as UTF-8
 * by toUi, lcase and ucase. Any other text is treated as Windows-1252 through kHigh. Conversions
 * out of range raise RunError 6, and positions below 1 raise 5.
 */
#include "core/Text.h"

#include "core/RunError.h"

#include <QLocale>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace kx {

namespace {
// Windows-1252 0x80..0x9F; 0 marks the five unassigned codes, which map to themselves.
const char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Lowers one Windows-1252 byte: ASCII letters and 0xC0..0xDE (except 0xD7) move up by 32, the
// three bytes 0x8A, 0x8C and 0x8E move up by 0x10, and 0x9F becomes 0xFF; for example 'Q' (0x51)
// becomes 0x71.
char toLowerByte(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return char(c + 32);
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return char(c + 32);
    if (c == 0x8A || c == 0x8C || c == 0x8E) return char(c + 0x10);
    if (c == 0x9F) return char(0xFF);
    return char(c);
}

// The exact inverse of toLowerByte for every byte it changes, so lowering and raising a mapped
// letter returns the same byte; 0xF7 is excluded.
char toUpperByte(unsigned char c) {
    if (c >= 'a' && c <= 'z') return char(c - 32);
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return char(c - 32);
    if (c == 0x9A || c == 0x9C || c == 0x9E) return char(c - 0x10);
    if (c == 0xFF) return char(0x9F);
    return char(c);
}
} // namespace

// True only when at least one byte is above 127 and every multi-byte sequence is well-formed; pure
// ASCII and the empty string give false and take the Windows-1252 path, where both encodings
// agree.
bool isUtf8WithHighBytes(const std::string& bytes) {
    // Whole files pass through here on their way to a window: raw pointers and eight ASCII bytes
    // at a time keep it fast in any build.
    bool high = false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        // Eight bytes with no top bit set are all ASCII and are skipped together; memcpy avoids an
        // unaligned read.
        if (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        high = true;
        std::ptrdiff_t len;
        unsigned min;
        unsigned cp;
        // The lead byte sets the length, the smallest code point allowed and the first bits; 0xC0,
        // 0xC1, 0xF5..0xFF and a stray continuation byte end the check at once.
        if (c >= 0xC2 && c <= 0xDF) len = 2, min = 0x80, cp = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF) len = 3, min = 0x800, cp = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4) len = 4, min = 0x10000, cp = c & 0x07;
        else return false;
        // A sequence cut off by the end of the text is rejected.
        if (end - p < len) return false;
        for (std::ptrdiff_t k = 1; k < len; ++k) {
            const unsigned char d = p[k];
            if ((d & 0xC0) != 0x80) return false;
            // Each continuation adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        if (cp < min || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
        p += len;
    }
    return high;
}

QString toUi(const std::string& bytes) {
    // Decoding as UTF-8 happens only when the check passes, so Windows-1252 bytes never turn into
    // replacement characters.
    if (isUtf8WithHighBytes(bytes)) return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return fromCp1252(bytes);
}

// No Windows-1252 step here: every character the user typed is kept as UTF-8.
std::string fromUiName(const QString& text) { return text.toUtf8().toStdString(); }

QString fromCp1252(const std::string& bytes) {
    // Latin-1 in one pass of Qt's, then the 32 codes where Windows-1252 differs.
    QString out = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // After fromLatin1 each UTF-16 unit equals its byte, so a unit in 0x80..0x9F indexes kHigh
    // directly, and a zero entry leaves the unit unchanged.
    char16_t* p = reinterpret_cast<char16_t*>(out.data());
    for (char16_t* const end = p + out.size(); p != end; ++p)
        if (*p >= 0x80 && *p <= 0x9F && kHigh[*p - 0x80]) *p = kHigh[*p - 0x80];
    return out;
}

std::string fromUi(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        // ASCII and 0xA0..0xFF are the same in Latin-1 and Windows-1252 and pass through as their
        // byte.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += char(u);
            continue;
        }
        char mapped = '?';
        // An assigned slot matches its mapped character, and an unassigned slot matches the unit
        // equal to its own byte, so fromCp1252 output converts back to the same bytes; anything
        // else, including each half of a character beyond the BMP, becomes '?'.
        for (int i = 0; i < 32; ++i)
            if (kHigh[i] ? kHigh[i] == u : u == 0x80 + i) {
                mapped = char(0x80 + i);
                break;
            }
        out += mapped;
    }
    return out;
}

// "a\r\n\nb" gives "a", "", "b"; "a\n" gives only "a"; empty input gives no lines.
std::vector<std::string> splitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    // Whole runs between breaks are copied at once: large scripts are split while a window waits.
    size_t start = 0;
    const size_t n = bytes.size();
    while (start < n) {
        const size_t brk = bytes.find_first_of("\r\n", start);
        if (brk == std::string::npos) {
            lines.emplace_back(bytes, start, n - start); // a last line without a line end is kept
            break;
        }
        lines.emplace_back(bytes, start, brk - start);
        start = brk + 1;
        // The LF of a CR LF pair is skipped so that it does not open an empty line.
        if (bytes[brk] == '\r' && start < n && bytes[start] == '\n') ++start;
    }
    return lines;
}

std::string crlfLines(const std::string& bytes) {
    std::string out;
    // A guess at the room the added CRs take; it only sizes the buffer.
    out.reserve(bytes.size() + bytes.size() / 32 + 2);
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    // The next CR and LF, each found by memchr and looked for again only once passed.
    const char* cr = nullptr;
    const char* lf = nullptr;
    while (p < end) {
        // Each search is repeated only once p has passed its last hit; a text without CR sets cr
        // to end once and never scans for it again.
        if (!cr || cr < p) cr = static_cast<const char*>(std::memchr(p, '\r', size_t(end - p)));
        if (!lf || lf < p) lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        if (!cr) cr = end;
        if (!lf) lf = end;
        const char* brk = cr < lf ? cr : lf;
        out.append(p, size_t(brk - p));
        out += CRLF; // a last line without a line end gets one
        if (brk == end) break;
        p = brk + 1;
        // "a\rb" becomes "a\r\nb\r\n"; empty input gives an empty string because the loop never
        // runs.
        if (*brk == '\r' && p < end && *p == '\n') ++p;
    }
    return out;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + CRLF;
    return out;
}

std::string stripBreaks(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != '\r' && c != '\n' && c != '\0') out += c;
    return out;
}

// The blank stands where a sign would: 53 gives " 53", 0 gives " 0", -1 gives "-1".
std::string numText(long long n) { return n < 0 ? std::to_string(n) : " " + std::to_string(n); }

std::string numText(double d) {
    // Whole values below 1e15 use the integer form, so 10.0 prints " 10"; fractions, NaN,
    // infinities and larger values go through %.15g.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return numText(static_cast<long long>(d));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", d);
    std::string s = buf;
    // The platform writes ".5" for 0.5.
    if (s.rfind("0.", 0) == 0) s.erase(0, 1);
    else if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
    return d < 0 ? s : " " + s;
}

// Drops the first character, which for a negative number is its minus sign.
std::string numTextTrimmed(long long n) { return numText(n).substr(1); }

// Blanks, tabs, CR and LF are removed anywhere first, so "1 2 3" reads 123. An exponent ("E" or
// "D") counts only when a digit follows it: " -1.5e" gives -1.5, "12abc" gives 12, "abc" gives 0.
double val(const std::string& s) {
    std::string t;
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') t += c;
    size_t i = 0;
    std::string num;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) num += t[i++];
    bool digits = false;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
        num += t[i++];
        digits = true;
    }
    if (i < t.size() && t[i] == '.') {
        num += t[i++];
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            num += t[i++];
            digits = true;
        }
    }
    // A sign or point alone, as in "-.", has no digit and gives 0.
    if (!digits) return 0.0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
        std::string exp = "e";
        size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) exp += t[j++];
        bool expDigits = false;
        while (j < t.size() && t[j] >= '0' && t[j] <= '9') {
            exp += t[j++];
            expDigits = true;
        }
        if (expDigits) num += exp;
    }
    double d = std::strtod(num.c_str(), nullptr);
    // A value too large for a double, such as "1e999", raises 6 instead of returning infinity.
    if (!std::isfinite(d)) throw RunError(err::Overflow);
    return d;
}

long long roundHalfEven(double d) {
    // The 9.2e18 bound keeps the cast inside long long; nearbyint then gives 2.5 -> 2, 3.5 -> 4,
    // -0.5 -> 0.
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) throw RunError(err::Overflow);
    return static_cast<long long>(std::nearbyint(d)); // default rounding mode: to nearest, ties to even
}

std::int16_t toInt16(double d) {
    // Rounds before the range check: 32767.4 gives 32767, but 32767.5 rounds to 32768 and raises
    // 6.
    const long long r = roundHalfEven(d);
    if (r < std::numeric_limits<std::int16_t>::min() || r > std::numeric_limits<std::int16_t>::max())
        throw RunError(err::Overflow);
    return static_cast<std::int16_t>(r);
}

std::int32_t toInt32(double d) {
    const long long r = roundHalfEven(d);
    if (r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max())
        throw RunError(err::Overflow);
    return static_cast<std::int32_t>(r);
}

namespace {
// Maps each character of valid UTF-8 by its simple case mapping. A character whose mapping
// takes another number of bytes (the Kelvin sign, a dotted capital I) stays as it is, so the
// text keeps its length and columns found in the mapped text still fit the original.
std::string mapUtf8(const std::string& s, char32_t (*map)(char32_t)) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // lcase and ucase call this only on text that passed the UTF-8 check, so the lead byte
        // alone gives the length and the continuation reads stay inside the string.
        const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        const QString mapped = QString::fromUcs4(std::u32string(1, map(cp)).data(), 1);
        const QByteArray bytes = mapped.toUtf8();
        // "É" (C3 89) lowers to C3 A9, the same two bytes, so the mapped bytes replace it.
        if (size_t(bytes.size()) == len) out.append(bytes.constData(), len);
        else out.append(s, i, len);
        i += len;
    }
    return out;
}
} // namespace

std::string lcase(const std::string& s) {
    // ASCII-only text takes the byte path, which maps A..Z the same way.
    if (isUtf8WithHighBytes(s)) return mapUtf8(s, [](char32_t c) { return QChar::toLower(c); });
    std::string out = s;
    for (char& c : out) c = toLowerByte(static_cast<unsigned char>(c));
    return out;
}

std::string ucase(const std::string& s) {
    if (isUtf8WithHighBytes(s)) return mapUtf8(s, [](char32_t c) { return QChar::toUpper(c); });
    std::string out = s;
    for (char& c : out) c = toUpperByte(static_cast<unsigned char>(c));
    return out;
}

std::string timeStamp(const QDateTime& t, const QString& format) {
    // The C locale keeps the digits Latin whatever the system locale is.
    return QLocale::c().toString(t, format).toStdString();
}

namespace {
QString withoutDirectionMarks(QString format) {
    // Removes the left-to-right, right-to-left and Arabic letter marks.
    for (const char16_t mark : {u'\u200e', u'\u200f', u'\u061c'}) format.remove(QChar(mark));
    return format;
}
} // namespace

std::string shortDate(const QDate& date, const QLocale& locale) {
    // The order and separators come from the given locale's format, but the text is rendered by
    // the C locale, so the digits stay Latin.
    return QLocale::c().toString(date, withoutDirectionMarks(locale.dateFormat(QLocale::ShortFormat))).toStdString();
}

std::string shortTime(const QTime& time, const QLocale& locale) {
    return QLocale::c().toString(time, withoutDirectionMarks(locale.timeFormat(QLocale::ShortFormat))).toStdString();
}

// lcase keeps the byte length, so the size test only saves the two case mappings when the sizes
// differ.
bool equalsNoCase(const std::string& a, const std::string& b) { return a.size() == b.size() && lcase(a) == lcase(b); }

std::string left(const std::string& s, long long n) {
    // n <= 0 gives "", and an n beyond the length gives the whole string.
    if (n <= 0) return "";
    return s.substr(0, static_cast<size_t>(std::min<long long>(n, static_cast<long long>(s.size()))));
}

std::string right(const std::string& s, long long n) {
    if (n <= 0) return "";
    // right("abc", 2) gives "bc".
    const size_t k = static_cast<size_t>(std::min<long long>(n, static_cast<long long>(s.size())));
    return s.substr(s.size() - k);
}

std::string mid(const std::string& s, long long start1, long long length) {
    // A start past the end gives "", a negative length means to the end, and substr clamps longer
    // lengths; mid("abcdef", 2, 3) gives "bcd".
    if (start1 < 1) throw RunError(err::InvalidCall);
    if (start1 > static_cast<long long>(s.size())) return "";
    const size_t from = static_cast<size_t>(start1 - 1);
    if (length < 0) return s.substr(from);
    return s.substr(from, static_cast<size_t>(length));
}

std::string trim(const std::string& s) {
    // Only spaces are removed; an empty or all-space string gives "".
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    const auto e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

long long instr(const std::string& s, const std::string& needle, long long start1) {
    if (start1 < 1) throw RunError(err::InvalidCall);
    // A start just past the end is still searched, so instr("abc", "", 4) gives 4, while
    // instr("abc", "c") gives 3.
    if (start1 > static_cast<long long>(s.size()) + 1) return 0;
    const auto p = s.find(needle, static_cast<size_t>(start1 - 1));
    return p == std::string::npos ? 0 : static_cast<long long>(p) + 1;
}

long long instrRev(const std::string& s, const std::string& needle) {
    // An empty needle gives the length plus one, because rfind of "" returns the size.
    const auto p = s.rfind(needle);
    return p == std::string::npos ? 0 : static_cast<long long>(p) + 1;
}

std::string replaceAll(const std::string& s, const std::string& from, const std::string& to) {
    // Without this check an empty from would never advance i. Matches are taken left to right
    // without overlap: replaceAll("aaa", "aa", "b") gives "ba".
    if (from.empty()) return s;
    std::string out;
    size_t i = 0;
    while (true) {
        const auto p = s.find(from, i);
        if (p == std::string::npos) break;
        out += s.substr(i, p - i) + to;
        i = p + from.size();
    }
    return out + s.substr(i);
}

} // namespace kx
