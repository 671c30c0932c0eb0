// The board's tokenizer of the call text the ERP client hands back.

#include "fuzzinput.h"

#include "vuvidovur/links/returntokenizer.h"

using namespace vuvidovur::links;

// Splits the text once and checks the outcome, then visits the tokens to add up their lengths, and
// finally asks for tokens just past both ends.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzz::textOf(data, size);
    const CReturnTokenizer tokens(text);
    fuzz::expect(tokens.GetResult() == CReturnTextParser::Split
                     || tokens.GetResult() == CReturnTextParser::EndedInsideQuotes,
                 "the result is one of the two");
    qsizetype characters = 0;
    for (int i = 0; i < tokens.GetTokenCount(); ++i) {
        const QString *token = tokens.GetToken(i);
        fuzz::expect(token != nullptr, "every counted token is there");
        characters += token->size();
    }
    // Characters may drop out while splitting, so a smaller sum is fine; a larger one means that
    // some were repeated or made up.
    fuzz::expect(characters <= text.size(), "tokens hold no more characters than the text");
    fuzz::expect(!tokens.GetToken(-1) && !tokens.GetToken(tokens.GetTokenCount()), "no token outside the range");
    return 0;
}
