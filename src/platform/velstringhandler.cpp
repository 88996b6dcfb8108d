#include "velstringhandler.h"

QString VelStringHandler::csqueeze(const QString &text, int maxlen)
{
    if (maxlen < 0)
        maxlen = 0;
    if (text.length() <= maxlen)
        return text;

    const QString ellipsis = QStringLiteral("...");
    if (maxlen <= ellipsis.length()) {
        // No room for a start and an end: keep as much of the start as fits.
        int keep = maxlen;
        if (keep > 0 && text.at(keep - 1).isHighSurrogate())
            --keep;
        return text.left(keep);
    }

    const int room = maxlen - ellipsis.length();
    int head = room - room / 2;
    int tailStart = text.length() - room / 2;
    if (head > 0 && text.at(head - 1).isHighSurrogate())
        --head;
    if (tailStart < text.length() && text.at(tailStart).isLowSurrogate())
        ++tailStart;
    return text.left(head) + ellipsis + text.mid(tailStart);
}
