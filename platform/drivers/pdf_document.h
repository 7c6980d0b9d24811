// One print job as a PDF file: cairo writes the pages into a hidden temporary file, and at the
// end of the document the driver's delivery takes the finished file (into a folder, to a queue).
// Whatever happens, the temporary file is gone afterwards.
#pragma once
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "gdi/printer_device.h"

namespace w16::drivers {

class PdfDocument : public gdi::PrinterOutput {
 public:
  // Delivers the complete file at tempPath; 1, or an SP_ error.
  using Delivery = std::function<int(const std::string& tempPath)>;

  // A document of pages of the given sheet, written in folder (a host path); nullptr when no
  // file can be made there.
  static std::unique_ptr<PdfDocument> Create(const std::string& folder, const std::string& title,
                                             const gdi::PageGeometry& page, Delivery deliver);
  ~PdfDocument() override;
  cairo_surface_t* Surface() override { return surface_; }
  int Finish() override;
  void Discard() override;

 private:
  PdfDocument() = default;
  static cairo_status_t Write(void* self, const unsigned char* data, unsigned int length);
  void Close();  // finishes cairo's output and the file

  std::string tempPath_;
  std::FILE* file_ = nullptr;
  bool writeFailed_ = false;
  cairo_surface_t* surface_ = nullptr;
  Delivery deliver_;
};

// The first free name in folder for a document: "Print Calendar.pdf", then
// "Print Calendar (2).pdf" and so on. Characters a file name cannot hold become '_'.
std::string DocumentFileName(const std::string& title, int attempt);

// Moves the finished file into folder under the document's first free name, never over an
// existing file; 1, or SP_ERROR.
int PlaceInFolder(const std::string& tempPath, const std::string& folder, const std::string& title);

}  // namespace w16::drivers
