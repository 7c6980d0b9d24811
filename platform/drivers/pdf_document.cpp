// PDF print jobs: cairo's output into the spool file, the reason of a failed write, and naming
// the finished file after the document without overwriting anything.
#include "pdf_document.h"

#include <cairo-pdf.h>
#include <errno.h>
#include <unistd.h>

#include <cstring>

#include "printer_settings.h"

namespace w16::drivers {

// Carries one print job from cairo to a finished file. Cairo's bytes arrive in a write callback,
// pass through a stdio buffer and land in the spool file; finishing closes both layers in that
// order, and only then may the delivery take the file. The first system error is remembered: it
// becomes the user's sentence, picks the SP_ code and keeps the delivery from running.
std::string CannotWrite(const std::string& where, int error) {
  return "The printout cannot be written in " + where + ": " + FromHost(std::strerror(error)) + ".";
}

std::unique_ptr<PdfDocument> PdfDocument::Create(std::unique_ptr<SpoolFile> spool, const std::string& where,
                                                 const std::string& title, const gdi::PageGeometry& page,
                                                 Delivery deliver, std::string* failure) {
  std::unique_ptr<PdfDocument> doc(new PdfDocument);
  // The stream gets a descriptor of its own, so that Close can fclose it while the spool's stays
  // open for the delivery.
  int fd = dup(spool->Fd());
  doc->file_ = fd < 0 ? nullptr : fdopen(fd, "wb");
  if (!doc->file_) {
    if (fd >= 0) close(fd);
    *failure = CannotWrite(where, errno);
    return nullptr;
  }
  doc->spool_ = std::move(spool);
  doc->where_ = where;
  doc->deliver_ = std::move(deliver);
  // Cairo counts in points, 72 to the inch: A4 at 300 dpi gives 2480 * 72 / 300 = 595.2 by 841.92.
  double width = page.paperWidth * 72.0 / page.dpi;
  double height = page.paperHeight * 72.0 / page.dpi;
  doc->surface_ = cairo_pdf_surface_create_for_stream(Write, doc.get(), width, height);
  cairo_pdf_surface_set_metadata(doc->surface_, CAIRO_PDF_METADATA_TITLE, ToHost(title).c_str());
  cairo_pdf_surface_set_metadata(doc->surface_, CAIRO_PDF_METADATA_CREATOR, "Veltamo");
  if (cairo_surface_status(doc->surface_) != CAIRO_STATUS_SUCCESS) {
    *failure = "The PDF document cannot be made: " +
               std::string(cairo_status_to_string(cairo_surface_status(doc->surface_))) + ".";
    return nullptr;
  }
  return doc;
}

PdfDocument::~PdfDocument() { Discard(); }

// Later errors keep the first one's reason, and an error of 0 becomes EIO, so that writeError_
// never reads as success.
void PdfDocument::WriteFailed(int error) {
  if (!writeError_) writeError_ = error ? error : EIO;
  failure_ = CannotWrite(where_, writeError_);
}

cairo_status_t PdfDocument::Write(void* self, const unsigned char* data, unsigned int length) {
  auto* doc = static_cast<PdfDocument*>(self);
  if (!doc->file_ || std::fwrite(data, 1, length, doc->file_) != length) {
    doc->WriteFailed(errno);
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

// Finishing the surface still sends the PDF's last parts through Write, so it must come before the
// stream closes. The cleared pointers let Discard call this again after Finish.
void PdfDocument::Close() {
  if (surface_) {
    cairo_surface_finish(surface_);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS && !writeError_) WriteFailed(EIO);
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
  }
  if (file_) {
    // A full disk often shows only here, when the last buffered bytes reach the file.
    if (std::fflush(file_) != 0 || fsync(fileno(file_)) != 0) WriteFailed(errno);
    if (std::fclose(file_) != 0) WriteFailed(errno);
    file_ = nullptr;
  }
}

int PdfDocument::Finish(const std::function<bool()>& goOn) {
  Close();
  int result = !writeError_                                      ? deliver_(*spool_, &failure_, goOn)
               : writeError_ == ENOSPC || writeError_ == EDQUOT ? SP_OUTOFDISK
                                                                : SP_ERROR;
  Discard();
  return result;
}

void PdfDocument::Discard() {
  Close();
  spool_.reset();
}

// Works on single-byte text, before ToHost: "a/b" at attempt 2 gives "a_b (2).pdf", an empty title
// "_.pdf". A leading dot gets '_' before it, as it would hide the file.
std::string DocumentFileName(const std::string& title, int attempt) {
  std::string name;
  for (unsigned char c : title) name += (c < 0x20 || c == '/' || c == '\\') ? '_' : static_cast<char>(c);
  if (name.empty() || name[0] == '.') name.insert(name.begin(), '_');
  if (attempt > 1) name += " (" + std::to_string(attempt) + ")";
  return ToHost(name) + ".pdf";
}

int PlaceInFolder(SpoolFile& file, const std::string& folder, const std::string& where,
                  const std::string& title, std::string* failure, std::string* placed) {
  // Only a taken name (EEXIST) moves on to the next number, up to 999; another error ends the
  // search at once.
  for (int attempt = 1; attempt < 1000; ++attempt) {
    std::string path = folder + "/" + DocumentFileName(title, attempt);
    if (file.KeepAs(path)) {
      if (placed) *placed = path;
      return 1;
    }
    if (errno != EEXIST) {
      *failure = CannotWrite(where, errno);
      return SP_ERROR;
    }
  }
  *failure = "The folder " + where + " holds too many printouts named " + title + ".";
  return SP_ERROR;
}

}  // namespace w16::drivers
