// Answers the deck editor's "Save changes to DECK?" box in window tests by clicking one of
// its real buttons as soon as it is up, and counts the boxes that came.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace zandor::test {

class TSaveChangesAnswer {
public:
    TSaveChangesAnswer() {
        m_watch.setInterval(2);
        QObject::connect(&m_watch, &QTimer::timeout, [this] { answerIfAsked(); });
        m_watch.start();
    }
    // The button the next boxes get: Save, Discard or Cancel.
    QMessageBox::StandardButton Button = QMessageBox::Discard;
    int Boxes = 0;
    QString LastText;

private:
    void answerIfAsked() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box->objectName() != QStringLiteral("SaveChangesBox") || !box->isVisible() ||
            box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        ++Boxes;
        LastText = box->text();
        QTest::mouseClick(box->button(Button), Qt::LeftButton);
    }
    QTimer m_watch;
};

} // namespace zandor::test
