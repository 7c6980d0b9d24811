// One print job as a PDF file: cairo writes the pages into the job's spool file, and at the end
// of the document the driver's delivery takes the finished file (into a folder, to a queue).
// A failure is kept as a sentence for the user, naming the reason.
#pragma once
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "gdi/printer_device.h"
#include "spool_file.h"

namespace w16::drivers {

class PdfDocument : public gdi::PrinterOutput {
 public:
  // Delivers the complete file; 1, or an SP_ error with *failure saying why. A delivery that
  // waits asks goOn now and then, and stops (SP_APPABORT) when it says no.
  using Delivery = std::function<int(SpoolFile& file, std::string* failure, const std::function<bool()>& goOn)>;

  // A document of pages of the given sheet, written into spool; where names the spool's folder
  // in messages. nullptr, with *failure, when cairo cannot start it.
  static std::unique_ptr<PdfDocument> Create(std::unique_ptr<SpoolFile> spool, const std::string& where,
                                             const std::string& title, const gdi::PageGeometry& page,
                                             Delivery deliver, std::string* failure);
  ~PdfDocument() override;
  cairo_surface_t* Surface() override { return surface_; }
  int Finish(const std::function<bool()>& goOn) override;
  void Discard() override;

 private:
  PdfDocument() = default;
  static cairo_status_t Write(void* self, const unsigned char* data, unsigned int length);
  void Close();  // finishes cairo's output and the file's
  void WriteFailed(int error);

  std::unique_ptr<SpoolFile> spool_;
  std::string where_;
  std::FILE* file_ = nullptr;  // buffers cairo's many small writes into the spool
  int writeError_ = 0;
  cairo_surface_t* surface_ = nullptr;
  Delivery deliver_;
};

// The document's file name: "Print Calendar.pdf", then "Print Calendar (2).pdf" and so on.
// Characters a file name cannot hold become '_'.
std::string DocumentFileName(const std::string& title, int attempt);

// Names the finished file in folder with the document's first free name, never over an existing
// file; 1, with its host path in *placed when given, or SP_ERROR with *failure.
int PlaceInFolder(SpoolFile& file, const std::string& folder, const std::string& where,
                  const std::string& title, std::string* failure, std::string* placed = nullptr);

// "The printout cannot be written in WHERE: REASON." for a system error.
std::string CannotWrite(const std::string& where, int error);

}  // namespace w16::drivers
