#pragma once

// Turns a fuzzer's bytes into the text a parser receives. Bytes that start with the UTF-16
// byte-order mark FF FE are UTF-16 code units (little-endian), so texts with unpaired
// surrogates are reachable; any other bytes are UTF-8, which keeps seed files readable.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline QString textOf(const uint8_t *data, size_t size)
{
    if (size >= 2 && data[0] == 0xff && data[1] == 0xfe) {
        QString text;
        for (size_t i = 2; i + 1 < size; i += 2)
            text.append(QChar(char16_t(data[i] | (data[i + 1] << 8))));
        return text;
    }
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A broken promise of the code under test is a finding: report it and stop.
inline void expect(bool promise, const char *what)
{
    if (!promise) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

} // namespace fuzz
