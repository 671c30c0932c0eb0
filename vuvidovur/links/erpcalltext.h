#pragma once

#include <QString>
#include <QtGlobal>

namespace vuvidovur::links {

// The 4GL library that holds every function the board calls, and the prefix that names
// it in a call text.
inline constexpr QLatin1StringView kErpCallLibrary{"otsintdll400021"};
inline constexpr QLatin1StringView kErpCallPrefix{"tsintdll400021"};

// Writes one ERP call text: the prefix, the function literal (".name("), the arguments
// separated by commas, then ")". Integers in decimal, floating values in their shortest
// form of up to six significant digits, texts between double quotes with every double
// quote inside written twice, output texts as runs of blanks.
//
// The ERP client returns records whose fields are separated by the characters 1 and 2;
// a text argument holding one of them would split the records the function sends back,
// and one that is not valid Unicode (an unpaired surrogate) would arrive changed, so such
// a call is refused (IsRefused) and must not be sent.
class ErpCallText
{
public:
    explicit ErpCallText(const char *functionLiteral);

    ErpCallText &Int(qint64 value);
    ErpCallText &Real(double value);
    ErpCallText &Text(const QString &value);
    // An output text argument: the given number of blanks between double quotes.
    ErpCallText &Output(int blanks);
    // The next argument stands one blank after its comma.
    ErpCallText &Spaced();

    // The complete call text, closing parenthesis included.
    QString Finished() const { return m_text + u')'; }
    bool IsRefused() const { return m_refused; }

private:
    ErpCallText &append(const QString &argument);

    QString m_text;
    bool m_firstArgument = true;
    bool m_spaced = false;
    bool m_refused = false;
};

} // namespace vuvidovur::links
