#pragma once
// A printer of the print system: the pages are drawn as for a PDF file into a spool
// file, and the job they make is created in the queue when the document starts, checked
// after every page and sent whole when the document ends. Aborting cancels the job in
// the queue. Each of these waits for the print server as the job does (GdiPrintJob).
#include "framework/gdi/GdiPdfTarget.h"
#include "framework/gdi/GdiPrintQueue.h"

#include <QTemporaryDir>

#include <memory>

class GdiPrintQueueTarget : public GdiPdfTarget {
public:
    // The job, its margins already asked, goes with the printer.
    GdiPrintQueueTarget(std::unique_ptr<GdiPrintJob> job, const GdiPageSetup& page);
    ~GdiPrintQueueTarget() override;

    int StartDoc(const QString& name, const char* output) override;
    int EndPage() override;
    int EndDoc() override;
    int AbortDoc() override;
    bool PrintSystemUnreachable() const override { return m_unreachable; }

private:
    // The job's reason for its last refusal becomes the printer's.
    void TakeJobFailure();

    std::unique_ptr<QTemporaryDir> m_spool;
    std::unique_ptr<GdiPrintJob> m_job;
    bool m_unreachable = false;
};
