#include "lookup/LookupWindow.h"

#include "lookup/LookupComboBox.h"
#include "lookup/LookupLayout.h"
#include "core/App.h"

#include <QLineEdit>

void LookupWindow::placeAtOpening()
{
    setLeft(0);
    setTop(LookupLayout::openingTop(m_app.env.screenSizeTwips().height()));
}

void LookupWindow::sizeList(QWidget *list, std::optional<double> width,
                            std::optional<double> height)
{
    QRect r = list->geometry();
    if (width)
        r.setWidth(px(*width));
    if (height)
        r.setHeight(px(*height));
    list->setGeometry(r);
}

void LookupWindow::resizeEvent(QResizeEvent *event)
{
    Form::resizeEvent(event);
    Form_Resize();
}

void LookupWindow::focusLookupBox()
{
    LookupComboBox *box = lookupBox();
    // Given by a key, not a click: the box selects its text itself when the
    // focus arrives now, or as the window becomes active; and once more
    // here, for a box that had the focus already.
    box->setFocus(Qt::ShortcutFocusReason);
    box->lineEdit()->selectAll();
}
