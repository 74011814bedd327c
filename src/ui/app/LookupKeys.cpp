#include "app/LookupKeys.h"

#include "core/App.h"
#include "core/Choices.h"
#include "core/HotKey.h"
#include "app/FrmMain.h"
#include "lookup/FrmChat.h"
#include "lookup/FrmExam.h"

#include <QWindow>

#include <algorithm>

namespace {

// The launcher buttons' indexes, which also name the keys.
constexpr std::int16_t kChat = 1;
constexpr std::int16_t kExam = 2;

} // namespace

LookupKeys::LookupKeys(App &app, FrmMain &main) : QObject(&main), m_app(app), m_main(main)
{
}

LookupKeys::~LookupKeys()
{
    for (const int id : m_taken)
        m_app.env.foreground().releaseKey(id);
}

void LookupKeys::grab(const Choices &choices)
{
    std::vector<HotKey> keys;
    for (const auto &[index, text] :
         {std::pair{kChat, choices.chatKey}, {kExam, choices.examKey}}) {
        const auto key = HotKey::fromText(text);
        // A key named for both windows is the chat window's.
        if (!key || std::find(keys.begin(), keys.end(), *key) != keys.end())
            continue;
        keys.push_back(*key);
        // The press reaches this object only while it lives: the keys are
        // let go when it goes.
        const std::int16_t which = index;
        const bool taken =
            m_app.env.foreground().grabKey(which, *key, [this, which](Foreground::WindowId active) {
                pressed(which, active);
            });
        if (taken)
            m_taken.push_back(which);
    }
}

LookupWindow *LookupKeys::shown(std::int16_t index) const
{
    LookupWindow *window = nullptr;
    if (index == kChat)
        window = m_app.frmChat.get();
    else if (index == kExam)
        window = m_app.frmExam.get();
    return window && window->isVisible() ? window : nullptr;
}

void LookupKeys::pressed(std::int16_t index, Foreground::WindowId active)
{
    Foreground &foreground = m_app.env.foreground();
    const auto idOf = [&foreground](LookupWindow *window) {
        return window && window->windowHandle() ? foreground.idOf(window->windowHandle())
                                                : Foreground::WindowId(0);
    };
    const Foreground::WindowId own = idOf(shown(index));
    const bool activeIsLookup = active != 0
        && (active == idOf(shown(kChat)) || active == idOf(shown(kExam)));
    const FocusReturn::Step step = m_focusReturn.pressed(own, active, activeIsLookup);
    if (step.giveBack) {
        foreground.activate(step.to);
        return;
    }

    m_main.CmdSubProgram_Click(index);
    LookupWindow *window = shown(index);
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    if (QWindow *handle = window->windowHandle())
        foreground.activate(handle);
    // After the activation, which may show the window anew (and the exam
    // window puts the focus on its button as it shows).
    window->focusLookupBox();
}
