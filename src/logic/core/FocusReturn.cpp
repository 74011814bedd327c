#include "core/FocusReturn.h"

FocusReturn::Step FocusReturn::pressed(WindowId own, WindowId active, bool activeIsLookup)
{
    if (own != 0 && active == own && m_back != 0 && m_back != own)
        return {true, m_back};
    // The window itself is left out: it is being brought forward, and it
    // cannot give the focus back to itself.
    if (active != 0 && active != own && !(activeIsLookup && m_back != 0))
        m_back = active;
    return {};
}
