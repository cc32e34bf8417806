#include "widgets/UHelpViewer.h"

#include "core/UTextFile.h"
#include "widgets/UMessages.h"

#include <QApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>

namespace zandor {

namespace {

// The help file is a few hundred kB of HTML; a larger one would only fill the viewer's
// memory.
constexpr long long MaxHelpFileSize = 16LL * 1024 * 1024;

} // namespace

THelpViewer::THelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Zandor Library Help"));
    resize(640, 560);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_browser = new QTextBrowser(this);
    m_browser->setOpenLinks(true);
    m_browser->setOpenExternalLinks(false);
    layout->addWidget(m_browser);
}

bool THelpViewer::load(const QString& helpFile, QString* error) {
    if (helpFile == m_loadedFile && !m_html.isEmpty())
        return true;
    // Read as every data file is: a FIFO or device named as the help file is refused
    // instead of waited for, and the reason is said.
    std::string bytes, reason = "no file name";
    if (helpFile.isEmpty() ||
        !ReadWholeFile(helpFile.toStdString(), bytes, &reason, MaxHelpFileSize)) {
        if (error)
            *error = QStringLiteral("Cannot open the help file \"%1\": %2.")
                         .arg(helpFile, QString::fromStdString(reason));
        return false;
    }
    m_html = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    m_loadedFile = helpFile;
    m_browser->setHtml(m_html);
    return true;
}

bool THelpViewer::ShowContents(const QString& helpFile, QString* error) {
    if (!load(helpFile, error))
        return false;
    m_topic.clear();
    m_browser->scrollToAnchor(QStringLiteral("contents"));
    show();
    raise();
    return true;
}

bool THelpViewer::ShowTopic(const QString& helpFile, const QString& topic, QString* error) {
    if (!load(helpFile, error))
        return false;
    const QRegularExpression anchor(
        QStringLiteral("<a\\s+(name|id)=\"%1\"").arg(QRegularExpression::escape(topic)),
        QRegularExpression::CaseInsensitiveOption);
    if (!anchor.match(m_html).hasMatch()) {
        if (error)
            *error = QStringLiteral("The help file has no topic \"%1\".").arg(topic);
        return false;
    }
    m_topic = topic;
    show();
    raise();
    m_browser->scrollToAnchor(topic);
    return true;
}

namespace {

// A window behind a modal dialog takes no mouse or keys while the dialog is up; the help
// becomes a window of that dialog so that it can be read, scrolled and clicked meanwhile.
// It is kept within the screen the dialog is on.
void placeViewer(THelpViewer& viewer, QWidget* from) {
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* owner = modal && modal != &viewer ? modal : nullptr;
    if (viewer.parentWidget() != owner) {
        const QRect geometry = viewer.geometry();
        viewer.setParent(owner, Qt::Window);
        viewer.setGeometry(geometry);
    }
    QWidget* anchor = owner ? owner : (from ? from->window() : nullptr);
    const QScreen* screen = anchor ? anchor->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QRect frame = viewer.geometry();
    frame.setSize(frame.size().boundedTo(area.size()));
    if (!viewer.testAttribute(Qt::WA_Moved) || !area.contains(frame)) {
        // Beside its owner when there is room, else in the middle of the screen.
        frame.moveCenter(anchor ? anchor->frameGeometry().center() : area.center());
        frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() - frame.width() + 1));
        frame.moveTop(std::clamp(frame.top(), area.top(), area.bottom() - frame.height() + 1));
    }
    viewer.setGeometry(frame);
}

} // namespace

THelpViewer& HelpViewer() {
    static QPointer<THelpViewer> viewer;
    if (!viewer)
        viewer = new THelpViewer;
    return *viewer;
}

void OpenHelpContents(QWidget* parent, const QString& helpFile) {
    placeViewer(HelpViewer(), parent);
    QString error;
    if (!HelpViewer().ShowContents(helpFile, &error))
        ShowError(parent, error);
}

void OpenHelpTopic(QWidget* parent, const QString& helpFile, const QString& topic) {
    placeViewer(HelpViewer(), parent);
    QString error;
    if (!HelpViewer().ShowTopic(helpFile, topic, &error))
        ShowError(parent, error);
}

} // namespace zandor
