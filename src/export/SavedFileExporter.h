#pragma once

// The common road of every exporter that writes one file: the content goes to a temporary file
// beside the target, which replaces the target only when everything was written. A failure leaves
// no half-written file and an existing file as it was.

#include "export/Exporter.h"

class QIODevice;

namespace report {

class SavedFileExporter : public Exporter {
public:
    bool write(const PageModel& model, const QString& fileName) final;
    QString errorString() const override { return m_error; }

protected:
    // Writes the whole file on the device (open for writing, seekable); false after `fail()` when
    // the content cannot be produced.
    virtual bool writeTo(QIODevice& device, const PageModel& model) = 0;
    bool fail(const QString& message);

private:
    QString m_error;
};

} // namespace report
