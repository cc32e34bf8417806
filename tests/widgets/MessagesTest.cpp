// The message boxes: paths and file names are shown whole, the text wrapping around them;
// the real box is opened offscreen and answered with its own button.
#include "widgets/UMessages.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zandor;

namespace {

constexpr QChar joiner(0x2060);

QString plain(QString shown) {
    return shown.remove(joiner);
}

// The starts of the lines the text is cut into at the given width, as a label wraps it.
std::vector<int> lineStarts(const QString& text, const QFont& font, int width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    std::vector<int> starts;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        starts.push_back(line.textStart());
    }
    layout.endLayout();
    return starts;
}

// Whether a line of the text at this width starts inside the word.
bool brokenInside(const QString& text, const QString& word, const QFont& font, int width) {
    const int from = static_cast<int>(text.indexOf(word));
    const int to = from + static_cast<int>(word.size());
    for (const int start : lineStarts(text, font, width))
        if (start > from && start < to)
            return true;
    return false;
}

} // namespace

TEST(Messages, PathsGetJoinersAndOtherWordsDoNot) {
    struct Case {
        QString Text;
        bool Changed;
    };
    const std::vector<Case> cases{
        {QStringLiteral("Not all fields are filled in."), false},
        {QStringLiteral("Cannot read \"/tmp/zandor-data/import/prices.txt\": no such file."), true},
        {QStringLiteral("kept as \"rulecards-02-05-17.bak\"."), true},
        {QStringLiteral("C:\\Zandor\\data\\cardlist.dat"), true},
        {QStringLiteral("Version 2.1 of 02/05/17"), true},
        {QStringLiteral("Ends with a dot. Next sentence"), false},
        {QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        const QString shown = UnbrokenPaths(c.Text);
        EXPECT_EQ(plain(shown), c.Text);
        EXPECT_EQ(shown != c.Text, c.Changed);
        // Never between two letters: a name stays searchable as typed.
        for (qsizetype i = 1; i + 1 < shown.size(); ++i) {
            if (shown[i] == joiner) {
                EXPECT_FALSE(shown[i - 1].isLetterOrNumber() && shown[i + 1].isLetterOrNumber());
            }
        }
    }
}

TEST(Messages, TheBoxWrapsAroundAPathNotThroughIt) {
    const QString path = QStringLiteral("/home/player/zandor-library/data/rulecards-02-05-17.bak");
    const QString text =
        QStringLiteral("The rulings summary is now the one of 02/06/14. The previous summary "
                       "is kept as \"%1\".")
            .arg(path);
    const QFont font = QApplication::font();
    const int pathWidth = QFontMetrics(font).horizontalAdvance(path) + 4;
    int brokenBefore = 0;
    for (int width = 120; width <= 700; width += 7) {
        brokenBefore += brokenInside(text, path, font, width);
        if (width < pathWidth)
            continue; // a path wider than the box must break somewhere
        const QString shown = UnbrokenPaths(text);
        EXPECT_FALSE(brokenInside(shown, UnbrokenPaths(path), font, width)) << width;
    }
    // Without the joiners the same widths cut the path at its slashes and dashes.
    EXPECT_GT(brokenBefore, 0);
}

TEST(Messages, TheRealBoxShowsThePathWholeAndClosesWithOk) {
    SetMessageAnswerer({});
    const QString path = QStringLiteral("/home/player/zandor-library/data/import/prices.txt");
    QString shown;
    bool answered = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->text();
        EXPECT_EQ(box->windowTitle(), ErrorCaption);
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        // The label is at least as wide as the path it must not break.
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(path));
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        answered = true;
    });
    ShowError(nullptr, QStringLiteral("Cannot read the price list \"%1\": no such file. Choose "
                                      "another file, or check that this one can be read.")
                           .arg(path));
    EXPECT_TRUE(answered);
    EXPECT_TRUE(plain(shown).contains(path));
    EXPECT_NE(shown, plain(shown));
}
