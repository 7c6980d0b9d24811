// PDF print jobs: the temporary file cairo writes, and placing the finished file under the
// document's name without overwriting anything.
#include "pdf_document.h"

#include <cairo-pdf.h>
#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "printer_settings.h"

namespace w16::drivers {

std::unique_ptr<PdfDocument> PdfDocument::Create(const std::string& folder, const std::string& title,
                                                 const gdi::PageGeometry& page, Delivery deliver) {
  std::unique_ptr<PdfDocument> doc(new PdfDocument);
  std::string pattern = folder + "/.print-XXXXXX";
  int fd = mkstemp(pattern.data());
  if (fd < 0) return nullptr;
  // mkstemp's file is private; the finished document gets the usual permissions.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  doc->tempPath_ = pattern;
  doc->file_ = fdopen(fd, "wb");
  if (!doc->file_) {
    close(fd);
    unlink(pattern.c_str());
    return nullptr;
  }
  doc->deliver_ = std::move(deliver);
  double width = page.paperWidth * 72.0 / page.dpi;
  double height = page.paperHeight * 72.0 / page.dpi;
  doc->surface_ = cairo_pdf_surface_create_for_stream(Write, doc.get(), width, height);
  cairo_pdf_surface_set_metadata(doc->surface_, CAIRO_PDF_METADATA_TITLE, ToHost(title).c_str());
  cairo_pdf_surface_set_metadata(doc->surface_, CAIRO_PDF_METADATA_CREATOR, "Veltamo");
  if (cairo_surface_status(doc->surface_) != CAIRO_STATUS_SUCCESS) return nullptr;
  return doc;
}

PdfDocument::~PdfDocument() { Discard(); }

cairo_status_t PdfDocument::Write(void* self, const unsigned char* data, unsigned int length) {
  auto* doc = static_cast<PdfDocument*>(self);
  if (!doc->file_ || std::fwrite(data, 1, length, doc->file_) != length) {
    doc->writeFailed_ = true;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

void PdfDocument::Close() {
  if (surface_) {
    cairo_surface_finish(surface_);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) writeFailed_ = true;
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
  }
  if (file_) {
    if (std::fflush(file_) != 0 || fsync(fileno(file_)) != 0) writeFailed_ = true;
    if (std::fclose(file_) != 0) writeFailed_ = true;
    file_ = nullptr;
  }
}

int PdfDocument::Finish() {
  Close();
  int result = writeFailed_ ? SP_OUTOFDISK : deliver_(tempPath_);
  Discard();
  return result;
}

void PdfDocument::Discard() {
  Close();
  if (!tempPath_.empty()) unlink(tempPath_.c_str());
  tempPath_.clear();
}

std::string DocumentFileName(const std::string& title, int attempt) {
  std::string name;
  for (unsigned char c : title) name += (c < 0x20 || c == '/' || c == '\\') ? '_' : static_cast<char>(c);
  if (name.empty() || name[0] == '.') name.insert(0, "_");
  if (attempt > 1) name += " (" + std::to_string(attempt) + ")";
  return ToHost(name) + ".pdf";
}

int PlaceInFolder(const std::string& tempPath, const std::string& folder, const std::string& title) {
  for (int attempt = 1; attempt < 1000; ++attempt) {
    std::string target = folder + "/" + DocumentFileName(title, attempt);
    // A hard link never replaces an existing file; the temporary name then goes.
    if (link(tempPath.c_str(), target.c_str()) == 0) return 1;
    if (errno == EEXIST) continue;
    if (access(target.c_str(), F_OK) == 0) continue;
    // A folder without hard links: renaming onto a name that is free.
    return rename(tempPath.c_str(), target.c_str()) == 0 ? 1 : SP_ERROR;
  }
  return SP_ERROR;
}

}  // namespace w16::drivers
