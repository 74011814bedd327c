#include "lookup/LookupWindow.h"

#include "lookup/LookupLayout.h"
#include "core/App.h"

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
