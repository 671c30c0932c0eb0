// The ERP client's call-text parser, fed any text a caller could send.

#include "fuzzinput.h"

#include "erp/calltext.h"

// Parses the text once and, when it is accepted, walks the arguments in order, comparing each
// stored value with the slice of text it came from. The slices gathered on the way are then filled
// back in, which must rebuild the text exactly. A refusal ends the run once its reason is checked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzz::textOf(data, size);
    erp::CallTextError error;
    const auto call = erp::CallTextParser::parse(text, &error);
    if (!call) {
        fuzz::expect(!error.reason.isEmpty(), "a refused call text has a reason");
        return 0;
    }
    fuzz::expect(text.isValidUtf16(), "an accepted call text is valid Unicode");
    int previousEnd = 0;
    std::map<int, QString> unchanged;
    for (int i = 0; i < int(call->arguments.size()); ++i) {
        const erp::CallArgument &arg = call->arguments[i];
        // The end is exclusive: an argument may begin right where the previous one ended, but its
        // own slice may not be empty.
        fuzz::expect(previousEnd <= arg.begin && arg.begin < arg.end && arg.end <= text.size(),
                     "arguments lie in order inside the text");
        const QString written = text.mid(arg.begin, arg.end - arg.begin);
        if (arg.kind == erp::CallArgument::Kind::Text) {
            // Quoting the value must give the exact slice, so the parser may accept no spelling
            // that quoteArgument would not produce.
            fuzz::expect(erp::quoteArgument(arg.value) == written, "a text argument quotes back to what was written");
            for (QChar c : arg.value)
                fuzz::expect(c == u'\t' || c.category() != QChar::Other_Control,
                             "no control character but tab in a text");
        } else {
            fuzz::expect(arg.value == written, "a number is kept as written");
        }
        unchanged[i] = written;
        previousEnd = arg.end;
    }
    fuzz::expect(erp::fillArguments(text, *call, unchanged) == text,
                 "filling every argument with itself changes nothing");
    return 0;
}
