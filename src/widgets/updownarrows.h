#pragma once
// A pair of small stacked arrow buttons, up above down, for stepping the
// number in the field beside them.  Neither takes the keyboard focus, so a
// click leaves the focus in the field.

#include <QWidget>

class QToolButton;

class UpDownArrows : public QWidget
{
    Q_OBJECT

public:
    explicit UpDownArrows(QWidget *parent = nullptr);

    QToolButton *upButton() const { return mUp; }
    QToolButton *downButton() const { return mDown; }

signals:
    void Up();
    void Down();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *mUp = nullptr;
    QToolButton *mDown = nullptr;
};
