#pragma once

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace erp {

// One argument of a 4GL call text, as written by the caller.
struct CallArgument
{
    enum class Kind { Number, Text };
    Kind kind = Kind::Number;
    QString value; // a text without its quotes (doubled quotes made single), or the number as written
    int begin = 0; // position of the argument's first character in the call text
    int end = 0; // position just after its last character
};

// A call text split strictly: "<prefix>.<function>(<arguments>)". Nothing is guessed:
// anything that does not follow this form is refused with a reason.
struct ParsedCall
{
    QString prefix; // the 4GL library part before the first dot
    QString function; // the function name after the first dot, dots included
    std::vector<CallArgument> arguments;
};

struct CallTextError
{
    QString reason;
};

class CallTextParser
{
public:
    // Grammar: blanks may stand around the name and around each argument; an argument
    // is a number (-?digits[.digits][e[+-]digits]) or a text in double quotes with every
    // double quote inside written twice; arguments are separated by commas; nothing may
    // follow the closing parenthesis but blanks. Control characters other than tab (among
    // them 1 and 2, the record separators of the replies) and unpaired surrogates are
    // refused anywhere in a call text.
    static std::optional<ParsedCall> parse(const QString &text, CallTextError *error = nullptr);
};

// Writes a text value as a call-text argument: in double quotes, inner quotes doubled.
QString quoteArgument(const QString &value);

// The call text as the function leaves it: the arguments named in `replacements`
// (index -> the argument text to put in place, already quoted where needed) take the
// place of what the caller wrote; every other character stays as it was.
QString fillArguments(const QString &text, const ParsedCall &call, const std::map<int, QString> &replacements);

} // namespace erp
