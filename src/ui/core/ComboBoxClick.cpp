#include "core/ComboBoxClick.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>

ComboBoxClick *ComboBoxClick::of(QComboBox *box)
{
    if (auto *click = box->findChild<ComboBoxClick *>(QString(), Qt::FindDirectChildrenOnly))
        return click;
    return new ComboBoxClick(box);
}

ComboBoxClick::ComboBoxClick(QComboBox *box) : QObject(box), m_box(box)
{
    // A box makes its list when it first needs it (most when it first opens
    // it, which a map list may never do): until then the box is watched for
    // it, so that making it is not the cost of every start.
    if (!watchList())
        box->installEventFilter(this);
    // A change of the entry by anything but the keys in the open list (the
    // closed box's keys, the mouse, the program) ends what they reached.
    connect(box, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index != m_reached)
            m_reached = -1;
    });
    // Qt's own choices: the mouse or Enter in the open list, the keys or the
    // wheel in the closed box. Enter or a click on the entry the keys just
    // reached ran its handler then.
    connect(box, &QComboBox::activated, this, [this](int index) {
        const bool reachedAlready = index == m_reached;
        m_reached = -1;
        if (!reachedAlready)
            emit clicked(index);
    });
}

bool ComboBoxClick::isMove(const QKeyEvent &key)
{
    if (key.modifiers() & Qt::AltModifier)
        return false;
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

bool ComboBoxClick::watchList()
{
    auto *view = m_box->findChild<QAbstractItemView *>();
    if (!view)
        return false;
    m_view = view;
    m_watched = view;
    m_view->installEventFilter(this);
    return true;
}

bool ComboBoxClick::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box) {
        // The list's popup is made ready before it is first shown.
        if (event->type() == QEvent::ChildPolished && watchList())
            m_box->removeEventFilter(this);
        return false;
    }
    if (watched != m_watched)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        // The list opens: a click on the box's entry chooses it as ever.
        m_reached = -1;
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (m_passingOn || !m_view->isVisible() || !isMove(*key))
            break;
        takeKeyPress(key);
        return true;
    }
    case QEvent::KeyRelease:
        if (m_view->isVisible())
            emit keyReleasedInList();
        break;
    default:
        break;
    }
    return false;
}

void ComboBoxClick::takeKeyPress(QKeyEvent *event)
{
    // A list opened on a box without an entry highlights none, but the
    // list makes its first row current when it takes the focus, and a key
    // would then move on from there: the first key takes the first entry,
    // as it does in the closed box.
    QItemSelectionModel *selection = m_view->selectionModel();
    if (selection->currentIndex().isValid() && !selection->isSelected(selection->currentIndex()))
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    // The list (and whatever else watches it) takes the key now, so that
    // where its highlight went is known here.
    const int before = m_view->currentIndex().row();
    m_passingOn = true;
    QCoreApplication::sendEvent(m_view, event);
    m_passingOn = false;
    // The list may have closed at the key.
    if (!m_view || !m_view->isVisible())
        return;
    const QModelIndex after = m_view->currentIndex();
    if (!after.isValid() || after.row() == before)
        return;
    m_reached = after.row();
    m_box->setCurrentIndex(after.row());
    emit clicked(after.row());
}
