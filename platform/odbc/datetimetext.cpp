/*
 * Converts between OleDateTime and the fixed 19-character date-time text. Both parse overloads run
 * the same template, which reads characters through codeAt, so UTF-16 and UTF-8 input obey the
 * same rules. Reading checks shape, digits and calendar in that order; writing fills the caller's
 * buffer from left to right.
 */
#include "platform/odbc/datetimetext.h"

namespace odbc {

namespace {

char16_t codeAt(QStringView text, qsizetype index)
{
    return text[index].unicode();
}
char16_t codeAt(std::string_view text, size_t index)
{
    // Through unsigned char a byte such as 0xC3 becomes 0x00C3, not the sign-extended 0xFFC3.
    return char16_t(static_cast<unsigned char>(text[index]));
}

// The number that text[from, from + count) spells; -1 unless they are all digits.
template<typename Text>
int digitsAt(Text text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = codeAt(text, i);
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

template<typename Text>
std::optional<core::OleDateTime> parseCanonical(Text text)
{
    constexpr int kLength = 19;
    // The length is tested first, so the fixed indexes here and in digitsAt stay inside the text.
    if (text.size() != kLength || codeAt(text, 4) != u'-' || codeAt(text, 7) != u'-' || codeAt(text, 10) != u' '
        || codeAt(text, 13) != u':' || codeAt(text, 16) != u':')
        return std::nullopt;
    const int parts[] = {digitsAt(text, 0, 4),  digitsAt(text, 5, 2),  digitsAt(text, 8, 2),
                         digitsAt(text, 11, 2), digitsAt(text, 14, 2), digitsAt(text, 17, 2)};
    for (int part : parts)
        if (part < 0)
            return std::nullopt;
    // Digits alone prove no date: month 13 passes digitsAt and is refused through isValid.
    const auto value = core::OleDateTime::fromParts(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]);
    if (!value.isValid())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<core::OleDateTime> parseCanonicalDateTime(QStringView text)
{
    return parseCanonical(text);
}
std::optional<core::OleDateTime> parseCanonicalDateTime(std::string_view utf8)
{
    return parseCanonical(utf8);
}

void writeCanonicalDateTime(const core::OleDateTime &value, char *out)
{
    const core::OleDateTime::Parts p = value.parts();
    // Fills from the last digit back, which pads with zeros: 7 with count 2 gives "07".
    const auto digits = [&out](int number, int count) {
        for (int i = count - 1; i >= 0; --i, number /= 10)
            out[i] = char('0' + number % 10);
        out += count;
    };
    const auto separator = [&out](char c) { *out++ = c; };
    digits(p.year, 4);
    separator('-');
    digits(p.month, 2);
    separator('-');
    digits(p.day, 2);
    separator(' ');
    digits(p.hour, 2);
    separator(':');
    digits(p.minute, 2);
    separator(':');
    digits(p.second, 2);
}

} // namespace odbc
