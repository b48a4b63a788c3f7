/*
 * Passes the clicks of two child tool buttons on as the widget's own signals, and lays the buttons
 * out afresh at each resize.
 */
#include "widgets/updownarrows.h"

#include <QToolButton>

UpDownArrows::UpDownArrows(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    auto makeButton = [this](Qt::ArrowType arrow) {
        // The widget owns the button as its parent and deletes it.
        auto *button = new QToolButton(this);
        button->setArrowType(arrow);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(false);
        return button;
    };
    mUp = makeButton(Qt::UpArrow);
    mDown = makeButton(Qt::DownArrow);
    connect(mUp, &QToolButton::clicked, this, &UpDownArrows::Up);
    connect(mDown, &QToolButton::clicked, this, &UpDownArrows::Down);
}

void UpDownArrows::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The upper button takes the odd pixel.
    const int upper = (height() + 1) / 2;
    mUp->setGeometry(0, 0, width(), upper);
    // Taking the remainder leaves no gap: a height of 25 gives 13 and 12.
    mDown->setGeometry(0, upper, width(), height() - upper);
}
