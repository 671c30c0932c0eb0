/*
 * Splits a short ERP record into a text and a number.
 */
#include "vuvidovur/records/capacityline.h"

#include "vuvidovur/records/conversions.h"
#include "vuvidovur/records/fieldtokenizer.h"

namespace vuvidovur::records {

void CapacityLineRec::Parse(const QString &text)
{
    const QString content = text.trimmed();
    if (content.isEmpty())
        return;
    CFieldTokenizer tokenizer;
    tokenizer.SetDelimiters(CFieldTokenizer::ErpDelimiters());
    tokenizer.SetText(content);
    // Each NextToken call consumes a field, so these two lines must keep their order.
    texts[3] = tokenizer.NextToken().trimmed();
    numbers[0] = TextToDouble(tokenizer.NextToken());
}

} // namespace vuvidovur::records
