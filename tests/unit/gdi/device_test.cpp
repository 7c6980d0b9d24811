// A device of another kind behind a DC, as printer drivers make them: its own capabilities,
// fonts scaled by its resolution, and its own name in the drawing log.
#include <gtest/gtest.h>

#include "canvas.h"
#include "gdi/device.h"

namespace {

// A 300-dpi page drawn on a recording surface, naming itself "printer" with a page number.
class PageDevice : public w16::gdi::Device {
 public:
  PageDevice() {
    surface_ = cairo_recording_surface_create(CAIRO_CONTENT_COLOR, nullptr);
    cr_ = cairo_create(surface_);
  }
  ~PageDevice() override {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  cairo_t* Context() override { return cr_; }
  RECT Bounds() const override { return {0, 0, 2550, 3300}; }
  int Caps(int index) const override {
    switch (index) {
      case LOGPIXELSX:
      case LOGPIXELSY: return 300;
      case HORZRES: return 2550;
      case VERTRES: return 3300;
      case TECHNOLOGY: return DT_RASPRINTER;
      default: return 0;
    }
  }
  std::string LogFields(HWND) const override {
    return "\"dev\":\"printer\",\"page\":" + std::to_string(page);
  }
  int Escape(HDC, int escape, int, const void*, void*) override {
    if (escape != NEWFRAME) return 0;
    ++page;
    return 1;
  }
  double InkExtent() {
    double x, y, w, h;
    cairo_recording_surface_ink_extents(surface_, &x, &y, &w, &h);
    return w * h;
  }
  int page = 1;

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

}  // namespace

TEST(GdiDevice, APrinterLikeDeviceDrawsMeasuresAndLogsUnderItsOwnName) {
  auto* device = new PageDevice;
  HDC dc = w16::gdi::CreateDeviceDC(device, true, POINT{0, 0}, device->Bounds(), nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 300);
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);

  // The calendar's 6-point item font at 300 dpi is 28 pixels high.
  HFONT font = CreateFont(28, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  EXPECT_EQ(tm.tmHeight, 28);
  EXPECT_EQ(tm.tmDigitizedAspectY, 300);

  w16::gdi::StartDrawLog(nullptr);
  w16::gdi::ClearDrawLog();
  EXPECT_TRUE(TextOut(dc, 100, 200, "Print Calendar", 14));
  EXPECT_GT(device->InkExtent(), 0);
  EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 1);
  Rectangle(dc, 0, 0, 10, 10);
  const std::string& log = w16::gdi::DrawLogText();
  EXPECT_EQ(log.rfind("{\"dev\":\"printer\",\"page\":1,\"hwnd\":0,\"op\":\"text\"", 0), 0u) << log;
  EXPECT_NE(log.find("{\"dev\":\"printer\",\"page\":2,\"hwnd\":0,\"op\":\"rect\""), std::string::npos);

  SelectObject(dc, old);
  DeleteObject(font);
  EXPECT_TRUE(DeleteDC(dc));  // and the device with it
}
