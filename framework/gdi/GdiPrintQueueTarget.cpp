/*
 * Runs a print queue job alongside the PDF target's document cycle. StartDoc creates the job
 * before the spool PDF opens, EndPage asks the queue after each page whether the job still waits,
 * and EndDoc sends the finished file. A failure or abort cancels the job. TakeJobFailure copies
 * the job's reason and unreachability onto the target.
 */
#include "framework/gdi/GdiPrintQueueTarget.h"

GdiPrintQueueTarget::GdiPrintQueueTarget(std::unique_ptr<GdiPrintJob> job, const GdiPageSetup& page)
    : GdiPdfTarget(QString(), page), m_job(std::move(job))
{
}

GdiPrintQueueTarget::~GdiPrintQueueTarget() = default;

int GdiPrintQueueTarget::StartDoc(const QString& name, const char*)
{
    if (InDocument()) return SP_ERROR;
    SetPrintFailure(QString());
    m_unreachable = false;
    m_spool = std::make_unique<QTemporaryDir>();
    if (!m_spool->isValid()) {
        SetPrintFailure(m_spool->errorString());
        return SP_ERROR;
    }
    // The job is created before the spool path is set, so a refusal leaves no PDF started.
    if (!m_job->Create(name, Page())) {
        TakeJobFailure();
        return SP_ERROR;
    }
    SetPath(m_spool->filePath(QStringLiteral("job.pdf")));
    const int started = GdiPdfTarget::StartDoc(name, nullptr);
    // The queue already holds the job, so a PDF that fails to start must cancel it there.
    if (started <= 0) m_job->Cancel();
    return started;
}

int GdiPrintQueueTarget::EndPage()
{
    const int ended = GdiPdfTarget::EndPage();
    if (ended <= 0) return ended;
    // A job cancelled or aborted in the queue meanwhile takes no more pages.
    if (!m_job->Waiting()) {
        TakeJobFailure();
        return SP_ERROR;
    }
    return ended;
}

int GdiPrintQueueTarget::EndDoc()
{
    if (!InDocument()) return SP_ERROR;
    const bool written = GdiPdfTarget::EndDoc() > 0;
    const bool sent = written && m_job->Send(Path());
    if (written && !sent) TakeJobFailure();
    // After a successful Send the job is no longer open, so this only cancels unsent jobs.
    if (!sent) m_job->Cancel();
    m_spool.reset();
    return sent ? 1 : SP_ERROR;
}

int GdiPrintQueueTarget::AbortDoc()
{
    GdiPdfTarget::AbortDoc();
    m_job->Cancel();
    m_spool.reset();
    return 1;
}

void GdiPrintQueueTarget::TakeJobFailure()
{
    SetPrintFailure(m_job->Failure());
    m_unreachable = m_job->Unreachable();
}
