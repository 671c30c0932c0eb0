#pragma once

#include <QString>
#include <QStringList>

namespace vuvidovur::links {

// Splits the call text that the ERP client hands back after a call (the function name,
// "(", the arguments separated by ",", ")") into its tokens. Outside double quotes white
// space is skipped and "(", ")" and "," end a token; inside them everything is kept and
// two double quotes stand for one. Characters after the last delimiter make no token.
class CReturnTextParser
{
public:
    enum Result { Split = 0, EndedInsideQuotes = 1 };

    virtual ~CReturnTextParser() = default;

    virtual void Reset() = 0;
    virtual void AddToken(const QString &token) = 0;
    virtual void SetResult(int result) = 0;
    virtual int Parse(const QString &text);

protected:
    int m_result = Split;
};

// Collects the tokens of one return text: token 0 is the function name, token k the k-th
// argument (in the board's call texts argument 0 is the company).
class CReturnTokenizer : public CReturnTextParser
{
public:
    // Parses the text at once.
    explicit CReturnTokenizer(const QString &text);

    int GetResult() const { return m_result; }
    int GetTokenCount() const { return int(m_tokens.size()); }
    // The text of token i; none when i is out of range.
    const QString *GetToken(int i) const;
    const QString *GetArgument(int i) const { return GetToken(i + 1); }

    void Reset() override { m_tokens.clear(); }
    void AddToken(const QString &token) override { m_tokens.append(token); }
    void SetResult(int result) override { m_result = result; }

private:
    QStringList m_tokens;
};

} // namespace vuvidovur::links
