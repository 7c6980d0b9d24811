// Text run layout and the cache of finished OPAQUE runs. Copying a run's box gives exactly what
// drawing it would inside the box; the few glyphs whose ink reaches beyond it are noted, for
// the caller to blend outside the box. The cache is emptied whenever it outgrows its budget.
#include "text_runs.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "pixels.h"

namespace w16::gdi {

namespace {

constexpr size_t kMaxRunPixels = 64 * 1024;       // larger runs are drawn each time
constexpr size_t kBudgetPixels = 2 * 1024 * 1024;  // 8 MB of kept runs
constexpr size_t kBudgetRuns = 8192;               // counting those not kept

// Draws a run into its own box: fills the background, blends the glyphs and notes the glyphs
// whose ink reaches outside the box, and whether a line does.
class BoxSink : public RunSink {
 public:
  BoxSink(const RealFont* f, TextRun* run, COLORREF fg) : font_(f), run_(run), fg_(fg) {
    rows_.data = reinterpret_cast<unsigned char*>(run->pixels.data());
    rows_.stride = run->width * 4;
    rows_.clip = RECT{0, 0, run->width, run->height};
  }
  bool linesInside() const { return linesInside_; }

  void Glyph(unsigned char c, int pen, int baseline) override {
    const GlyphImage& g = RenderGlyph(font_, c);
    if (g.width <= 0) return;
    POINT at = GlyphOrigin(g, pen, baseline);
    for (int gy = 0; gy < g.height; ++gy) {
      int first = g.spans[gy * 2], end = g.spans[gy * 2 + 1];
      if (first < end && (at.y + gy < 0 || at.y + gy >= run_->height || at.x + first < 0 ||
                          at.x + end > run_->width)) {
        run_->overhangs.push_back({c, pen});
        break;
      }
    }
    BlendGlyphPixels(rows_, g, at.x, at.y, fg_);
  }

  void Line(const RECT& box) override {
    RECT area;
    if (box.left < 0 || box.top < 0 || box.right > run_->width || box.bottom > run_->height)
      linesInside_ = false;
    if (ClipBox(rows_, box, &area)) FillPixels(rows_, area, PixelOf(fg_));
  }

 private:
  const RealFont* font_;
  TextRun* run_;
  COLORREF fg_;
  PixelRows rows_;
  bool linesInside_ = true;
};

// What a kept run is found by.
struct RunKey {
  const RealFont* font;
  uint32_t fg, bg;
  uint8_t lines;  // 1 underline, 2 strike-out
  std::string_view text;
};

uint64_t Mix(uint64_t h, uint64_t v) {
  h = (h ^ v) * 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 29);
}

uint64_t HashOf(const RunKey& k) {
  uint64_t h = Mix(reinterpret_cast<uintptr_t>(k.font), k.fg | static_cast<uint64_t>(k.bg) << 32);
  h = Mix(h, k.lines | static_cast<uint64_t>(k.text.size()) << 8);
  const char* p = k.text.data();
  size_t n = k.text.size();
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    h = Mix(h, v);
  }
  if (n > 0) {
    uint64_t v = 0;
    std::memcpy(&v, p, n);
    h = Mix(h, v);
  }
  return h ? h : 1;  // 0 marks an empty slot
}

struct Slot {
  uint64_t hash = 0;
  const RealFont* font = nullptr;
  uint32_t fg = 0, bg = 0;
  uint8_t lines = 0;
  std::string text;
  TextRun run;  // no pixels: not kept
  bool Holds(uint64_t h, const RunKey& k) const {
    return hash == h && font == k.font && fg == k.fg && bg == k.bg && lines == k.lines && text == k.text;
  }
};

// The kept runs: open addressing with linear probing in a power of two of slots, at most half
// full. It is emptied whole when it outgrows its budget, so no single run is ever removed.
class RunTable {
 public:
  Slot& Find(uint64_t hash, const RunKey& key) {
    if (slots_.empty()) slots_.resize(256);
    size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask)
      if (slots_[i].hash == 0 || slots_[i].Holds(hash, key)) return slots_[i];
  }

  // Keeps a new run, making room first; the slot returned holds it.
  Slot& Add(uint64_t hash, const RunKey& key, TextRun run) {
    if (pixels_ + run.pixels.size() > kBudgetPixels || used_ >= kBudgetRuns) {
      slots_.assign(256, Slot{});
      used_ = pixels_ = 0;
    } else if ((used_ + 1) * 2 > slots_.size()) {
      std::vector<Slot> old(slots_.size() * 2);
      old.swap(slots_);
      for (Slot& s : old)
        if (s.hash) Find(s.hash, RunKey{s.font, s.fg, s.bg, s.lines, s.text}) = std::move(s);
    }
    Slot& slot = Find(hash, key);
    slot.hash = hash;
    slot.font = key.font;
    slot.fg = key.fg;
    slot.bg = key.bg;
    slot.lines = key.lines;
    slot.text.assign(key.text);
    slot.run = std::move(run);
    ++used_;
    pixels_ += slot.run.pixels.size();
    return slot;
  }

 private:
  std::vector<Slot> slots_;
  size_t used_ = 0, pixels_ = 0;
};

}  // namespace

int RunWidth(const RealFont* f, LPCSTR text, int count, const int* dx) {
  if (dx) {
    int w = 0;
    for (int i = 0; i < count; ++i) w += dx[i];
    return w;
  }
  // Two sums side by side, which compilers leave as plain loads and adds: programs measure text
  // over and over while they cut it to fit.
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const int* advance = f->advance;
  int a = 0, b = 0, i = 0;
  for (; i + 2 <= count; i += 2) {
    a += advance[bytes[i]];
    b += advance[bytes[i + 1]];
  }
  if (i < count) a += advance[bytes[i]];
  return a + b;
}

void LayOutRun(RunSink& sink, const RealFont* f, const LOGFONT* lf, int x, int baseline,
               LPCSTR text, int count, const int* dx) {
  int pen = x;
  for (int i = 0; i < count; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    sink.Glyph(c, pen, baseline);
    pen += dx ? dx[i] : f->advance[c];
  }
  int width = RunWidth(f, text, count, dx);
  int thickness = std::max(1, f->metrics.tmHeight / 16);
  if (lf->lfUnderline) {
    int y = baseline + std::max(1, f->metrics.tmDescent / 2);
    sink.Line(RECT{x, y, x + width, y + thickness});
  }
  if (lf->lfStrikeOut) {
    int y = baseline - f->metrics.tmAscent / 3;
    sink.Line(RECT{x, y, x + width, y + thickness});
  }
}

const TextRun* OpaqueRun(const RealFont* f, const LOGFONT* lf, COLORREF fg, COLORREF bg,
                         std::string_view text) {
  static RunTable table;
  RunKey key{f, fg & 0xFFFFFF, bg & 0xFFFFFF,
             static_cast<uint8_t>((lf->lfUnderline ? 1 : 0) | (lf->lfStrikeOut ? 2 : 0)), text};
  uint64_t hash = HashOf(key);
  Slot* slot = &table.Find(hash, key);
  if (slot->hash == 0) {
    TextRun run;
    int count = static_cast<int>(text.size());
    run.width = RunWidth(f, text.data(), count, nullptr);
    run.height = f->metrics.tmHeight;
    size_t size = static_cast<size_t>(std::max(run.width, 0)) * std::max(run.height, 0);
    if (size > 0 && size <= kMaxRunPixels) {
      run.pixels.assign(size, PixelOf(bg));
      BoxSink sink(f, &run, fg);
      LayOutRun(sink, f, lf, 0, f->metrics.tmAscent, text.data(), count, nullptr);
      if (!sink.linesInside()) run.pixels.clear();
    }
    slot = &table.Add(hash, key, std::move(run));
  }
  return slot->run.pixels.empty() ? nullptr : &slot->run;
}

}  // namespace w16::gdi
