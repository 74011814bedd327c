#include "core/TextInput.h"

#include <Qt>

namespace TextInput {

bool digitsOnlyTakes(const Key &key)
{
    if (key.key == Qt::Key_Backspace)
        return true;
    if (key.control) {
        // Keyboard shortcuts type characters too; only plain movement
        // (ctrl+arrows) passes.
        return key.text.isEmpty() && !(key.key >= Qt::Key_A && key.key <= Qt::Key_Z)
            && !key.editShortcut;
    }
    if (key.text.isEmpty()) {
        // Movement and editing keys that type nothing, but shift+insert,
        // which pastes.
        return !(key.key == Qt::Key_Insert && key.shift);
    }
    return key.text.size() == 1 && isDigitOrBackspace(key.text.at(0).unicode());
}

bool digitsOnlyTakes(const QString &committed)
{
    for (const QChar c : committed) {
        if (!isDigitOrBackspace(c.unicode()))
            return false;
    }
    return true;
}

} // namespace TextInput
