/*
 * Holds the eight credit label entries and maps a label index to the address it opens. Each entry
 * is a caption, a target address (empty for a plain label), a tool tip, an alignment and a
 * rectangle in twips.
 */
#include "tools/Links.h"

// The addresses are placeholders until the author's pages are settled.
const std::array<LinkEntry, 8> kLinks = {{
    {"电信一区·沼泽之门·雾隐书生", "https://blog.example.org/marshveil", "俺的Blog，软件首发",
     Qt::AlignHCenter, 0, 2460, 3075, 195},
    {"主页", "https://www.example.org/", "俺的主页", Qt::AlignLeft, 0, 2220, 375, 255},
    {"论坛", "https://bbs.example.org/forum-12", "俺的论坛", Qt::AlignHCenter, 540, 2220, 375,
     255},
    {"邮箱", "mailto:author@example.org", "俺的邮箱", Qt::AlignLeft, 1080, 2220, 375, 255},
    {"QQ群 12345678", "", "", Qt::AlignHCenter, 0, 2040, 1515, 195},
    {"QQ 87654321", "", "", Qt::AlignHCenter, 60, 1860, 1395, 195},
    {"科举数据引用雾泽网论坛", "https://bbs.example.com/thread-2046-1-1.html",
     "科举题库来自雾泽网论坛", Qt::AlignHCenter, 1020, 2700, 1995, 195},
    {"雾泽网首发", "https://www.example.com/games/marshveil/", "雾泽网的沼泽之门专区",
     Qt::AlignHCenter, 60, 2700, 915, 195},
}};

std::optional<QUrl> linkTarget(int index)
{
    // An index outside the array gives nothing rather than reading past it.
    if (index < 0 || index >= int(kLinks.size()))
        return std::nullopt;
    const char *target = kLinks[std::size_t(index)].target;
    // An empty target marks a label that opens nothing.
    if (!*target)
        return std::nullopt;
    return QUrl(QString::fromUtf8(target));
}
