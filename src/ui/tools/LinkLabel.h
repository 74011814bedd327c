// A label that reports a click. As a link it looks like one: blue,
// underlined, with the program's pointing hand (handCursor()).
#pragma once

#include <QLabel>

class LinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit LinkLabel(QWidget *parent = nullptr);

    void setLinkLook();

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
