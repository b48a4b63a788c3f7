#pragma once
// The base of the editor's dialog boxes.  Its one behaviour is to pass the
// window's opening on as an Open signal of its own, for a box that wants to
// act then.

#include <QDialog>

class CV_Dialog : public QDialog
{
    Q_OBJECT

public:
    explicit CV_Dialog(QWidget *parent = nullptr);

signals:
    // Once, when the window first opens.
    void Open();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool mOpened = false;
};
