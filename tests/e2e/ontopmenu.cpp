// The item 总在最前 of a window's system menu, read and chosen from outside
// the program, as the end-to-end run of the Windows program needs it (the
// menu itself cannot be opened by hand there: openbox draws the title bar
// of Wine's windows, not Windows):
//
//   ontopmenu state TITLE     prints the item's state and the window's:
//                             "item-checked topmost", "item-unchecked
//                             not-topmost", "no-item ...", or
//                             "menu-unreadable ..." where the system does not
//                             hand out another program's menu (Wine 8.0 does
//                             not; tst_desktop_windows reads the item from
//                             within the program there)
//   ontopmenu choose TITLE    sends the item's command, as choosing it does
//
// TITLE is the window's whole title. Exit code 1 when there is no such
// window.
#include "core/Foreground.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

struct Search {
    std::wstring title;
    HWND found = nullptr;
};

BOOL CALLBACK visit(HWND hwnd, LPARAM parameter)
{
    auto *search = reinterpret_cast<Search *>(parameter);
    wchar_t text[256] = {};
    GetWindowTextW(hwnd, text, int(std::size(text)));
    if (IsWindowVisible(hwnd) && search->title == text) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

} // namespace

int main()
{
    // The arguments as the system has them, Chinese included.
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count != 3) {
        std::fprintf(stderr, "usage: ontopmenu state|choose TITLE\n");
        return 2;
    }
    const std::wstring verb = arguments[1];
    Search search{arguments[2]};
    EnumWindows(visit, reinterpret_cast<LPARAM>(&search));
    if (!search.found) {
        std::fprintf(stderr, "ontopmenu: no window of that title\n");
        return 1;
    }
    const UINT command = Foreground::kOnTopCommand;
    if (verb == L"choose") {
        SendMessageW(search.found, WM_SYSCOMMAND, command, 0);
        return 0;
    }
    HMENU menu = GetSystemMenu(search.found, FALSE);
    const UINT state = menu ? GetMenuState(menu, command, MF_BYCOMMAND) : UINT(-1);
    wchar_t text[64] = {};
    if (state != UINT(-1))
        GetMenuStringW(menu, command, text, int(std::size(text)), MF_BYCOMMAND);
    const bool topmost = (GetWindowLongPtrW(search.found, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    std::printf("%s %s\n",
                !menu                                     ? "menu-unreadable"
                    : state == UINT(-1)                   ? "no-item"
                    : std::wcscmp(text, L"总在最前") != 0 ? "item-of-another-text"
                    : (state & MF_CHECKED)                ? "item-checked"
                                                          : "item-unchecked",
                topmost ? "topmost" : "not-topmost");
    return 0;
}
