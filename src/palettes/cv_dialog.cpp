/*
 * Raises Open after QDialog's own handling, on the first show event only.
 */
#include "palettes/cv_dialog.h"

CV_Dialog::CV_Dialog(QWidget *parent) : QDialog(parent) {}

void CV_Dialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!mOpened) {
        mOpened = true;
        emit Open();
    }
}
