/*
 * Shows the program's message boxes, or passes each one to a test answerer instead when one is
 * installed. `show` builds an application-modal plain-text QMessageBox and runs its text through
 * `UnbrokenPaths`. It sets the icon from the kind and returns whether Yes (or OK) was answered.
 * When the user copies selected text, an event filter on the box's label strips out the joiners
 * that `UnbrokenPaths` added.
 */
#include "widgets/UMessages.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>

namespace zandor {

namespace {

// Empty until `SetMessageAnswerer` installs one; while set, every box goes to it and none is
// shown.
TMessageAnswerer answerer;

constexpr QChar WordJoiner(0x2060);

bool isPathWord(QStringView word) {
    if (word.contains(QLatin1Char('/')) || word.contains(QLatin1Char('\\')))
        return true;
    // A dot counts only with a letter or digit on both sides, so "a.txt" is a path word but "end."
    // and "..." are not; the loop skips the first and last character so both neighbours exist.
    for (qsizetype i = 1; i + 1 < word.size(); ++i)
        if (word[i] == QLatin1Char('.') && word[i - 1].isLetterOrNumber() &&
            word[i + 1].isLetterOrNumber())
            return true;
    return false;
}

// Copies what is selected in the box without the word joiners the display added.
class TPlainCopy : public QObject {
public:
    using QObject::QObject;
    // Acts only on the Copy shortcut over a label with a selection; returning false lets every
    // other event through.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* label = qobject_cast<QLabel*>(watched);
        if (!label || event->type() != QEvent::KeyPress ||
            !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy) ||
            !label->hasSelectedText())
            return false;
        QString text = label->selectedText();
        text.remove(WordJoiner);
        QGuiApplication::clipboard()->setText(text);
        return true;
    }
};

bool show(QWidget* parent, const TMessage& message, bool yesNo) {
    if (answerer)
        return answerer(message);
    QMessageBox box(parent);
    box.setWindowTitle(message.Caption);
    box.setTextFormat(Qt::PlainText);
    box.setText(UnbrokenPaths(message.Text));
    // Finds the box's label by its Qt object name; if it is not found, copied text keeps the
    // joiners.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        label->installEventFilter(new TPlainCopy(&box));
    box.setWindowModality(Qt::ApplicationModal);
    switch (message.Kind) {
    case TMessageKind::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case TMessageKind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case TMessageKind::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case TMessageKind::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    if (!yesNo) {
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        // An OK-only box always counts as answered.
        return true;
    }
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(message.DefaultYes ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace

QString UnbrokenPaths(const QString& text) {
    QString shown;
    // The extra quarter makes room for the inserted joiners.
    shown.reserve(text.size() + text.size() / 4);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !text[end].isSpace())
            ++end;
        const QStringView word = QStringView(text).mid(start, end - start);
        if (isPathWord(word)) {
            // Letters and digits never break between them; every other character gets a
            // joiner on either side.
            for (qsizetype i = 0; i < word.size(); ++i) {
                shown += word[i];
                // For example, "x/y" becomes x, joiner, /, joiner, y, while "ab" stays as it is.
                if (i + 1 < word.size() &&
                    !(word[i].isLetterOrNumber() && word[i + 1].isLetterOrNumber()))
                    shown += WordJoiner;
            }
        } else {
            shown += word;
        }
        // Whitespace runs are copied unchanged, so only the words themselves are altered.
        while (end < text.size() && text[end].isSpace())
            shown += text[end++];
        start = end;
    }
    return shown;
}

void SetMessageAnswerer(TMessageAnswerer a) {
    answerer = std::move(a);
}

void ShowError(QWidget* parent, const QString& text) {
    show(parent, {TMessageKind::Error, ErrorCaption, text, true}, false);
}

void ShowResult(QWidget* parent, const QString& text) {
    show(parent, {TMessageKind::Information, ResultCaption, text, true}, false);
}

bool AskYesNo(QWidget* parent, const QString& caption, const QString& text, bool defaultYes,
              TMessageKind kind) {
    return show(parent, {kind, caption, text, defaultYes}, true);
}

} // namespace zandor
