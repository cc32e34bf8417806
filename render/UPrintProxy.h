// The proxy list window: the cards collected for printing, each once with its count, the
// print options, a preview of the pages as they will print and the cards-per-page count;
// it runs the print job on the printer or into a PDF file. The list lives as long as the
// window, for the whole run.
#pragma once

#include "core/UCardDatabase.h"
#include "render/UProxyJob.h"

#include <QDialog>
#include <QPrinter>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressDialog;
class QPushButton;
class QSpinBox;

namespace zandor {

class TfmPrintProxy : public QDialog {
    Q_OBJECT
public:
    explicit TfmPrintProxy(TCardDatabase& db, QWidget* parent = nullptr);
    ~TfmPrintProxy() override;

    QGroupBox* gbProxy;
    QListWidget* lbProxy;
    QPushButton* SpeedButton3; // "Duplicate": one copy more of the selected card
    QPushButton* sbDelete;
    QPushButton* sbAddDeck;   // "Add deck..."
    QPushButton* sbAddCopies; // "Add copies..."
    QLabel* lbCount;
    QSpinBox* seCount;         // the selected card's copies
    QPushButton* SpeedButton2; // "Preview"
    QPushButton* SpeedButton4; // "Printer setup"
    QPushButton* SpeedButton1; // "Continue"
    QPushButton* sbPrintProxy;
    QPushButton* sbSavePdf;
    QCheckBox* UTempPic;
    QCheckBox* UOsn;
    QCheckBox* UBord;
    QCheckBox* U5mm;
    QCheckBox* UCutMarks;
    QLabel* lbBleed;
    QSpinBox* seBleed; // millimetres
    QCheckBox* cbKeepList;
    QLabel* lbNumCardCaption;
    QLabel* lbNumCard;
    QFrame* plPreview;
    QPushButton* sbPrevPage;
    QPushButton* sbNextPage;
    QLabel* lbPage; // "Page N of M"
    QLabel* imViewPrintPic;

    // The page setup dialog (paper, orientation, margins); true when confirmed.
    std::function<bool(QPrinter& printer, QWidget* parent)> PrinterSetupDialog;
    // The PDF file to write, or an empty text when the user cancelled.
    std::function<QString(QWidget* parent)> PdfFileDialog;
    // The deck file to add, or an empty text when the user cancelled.
    std::function<QString(QWidget* parent)> DeckFileDialog;
    // How many copies "Add copies..." adds, or 0 when the user cancelled.
    std::function<int(QWidget* parent, const QString& card)> CopiesDialog;
    // Jobs of more cards than this show a progress dialog with Cancel.
    static constexpr int ProgressFrom = 3;
    // The resolution of PDF jobs and of a printer that writes PDF.
    static constexpr int PdfResolution = 300;
    // The preview's page fits this box, in screen pixels.
    static constexpr int PreviewWidth = 400;
    static constexpr int PreviewHeight = 470;

    QPrinter& Printer() { return *m_printer; }
    // The list as the job takes it: each card as many times as its count.
    std::vector<std::string> ProxyList() const;
    // Each card once with its count, in list order.
    std::vector<std::pair<std::string, int>> ProxyCounts() const;
    // The progress dialog of the running job, or null.
    QProgressDialog* Progress() const { return m_progress; }
    // The outcome of the last print or PDF job.
    const TProxyJobResult& LastJob() const { return m_lastJob; }
    // The page the preview shows (from 0), the pages of the job, and the preview's
    // resolution.
    int PreviewPage() const { return m_previewPage; }
    int PreviewPages() const { return m_previewPages; }
    int PreviewDpi() const;

    // Adds one copy of a base line's card: a card already in the list counts one more.
    void AddToProxyList(const std::string& baseLine, int copies = 1);
    // Adds the cards of deck lines with their counts, asking for the main deck, the
    // sideboard or both when the deck has both.
    void AddDeckToProxyList(const std::vector<std::string>& deckLines);
    // Shows the window modally; after "Print" with cards in the list, prints them.
    void PrintProxies();

    void SpeedButton3Click();
    void sbDeleteClick();
    void sbAddDeckClick();
    void sbAddCopiesClick();
    void SpeedButton2Click();
    void SpeedButton4Click();
    void SpeedButton1Click();
    void sbPrintProxyClick();
    void sbSavePdfClick();
    void lbProxyClick();
    void U5mmClick();
    void CountCardsPerPage();
    void DrawPreview();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadBoxes();
    bool saveBoxes();
    TProxyJobOptions boxOptions() const;
    TProxyJobHooks jobHooks(int total);
    void finishJob(const TProxyJobResult& result, const QString& where);
    void runPrintJob();
    void fitWidth();
    void setCount(int row, int count);
    void showSelectedCount();
    void optionsChanged();
    void turnPage(int by);

    TCardDatabase& m_db;
    std::unique_ptr<QPrinter> m_printer;
    QProgressDialog* m_progress = nullptr;
    TProxyJobResult m_lastJob;
    int m_previewPage = 0;
    int m_previewPages = 0;
    bool m_settingCount = false;
};

} // namespace zandor
