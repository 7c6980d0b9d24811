// A table of owned objects behind checked handles, shared by the DCs, the GDI objects and menus.
// A handle carries a tag, its slot and the slot's generation, so a stale or foreign handle is
// refused instead of followed, and a deleted handle never reaches the object that reuses its slot.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace w16::gdi {

// Handles fit 16 bits, as Win16's did, because programs keep them in WORDs (SetClassWord, a
// wParam) and give them back: bits 0-1 the tag (1 GDI objects, 3 DCs, 2 menus; window handles
// are even and the tags 1 and 3 odd, so a window is never taken for a GDI handle), bits 2-4 the
// slot's generation, bits 5-15 the slot. Freed slots are taken again oldest first, so a stale
// handle meets its slot's next generations only after every other free slot has been used.
// Constant-initialised, so a table is ready before any static constructor; Find is inline, as
// every GDI call finds its DC and most an object.
template <typename T, typename Handle, uintptr_t Tag>
class HandleTable {
 public:
  static_assert(Tag >= 1 && Tag <= 3);
  // Slot 0 is never given out: a handle below 0x20 is a system colour's index + 1 where a brush
  // is asked for (the class background, FillRect), and 0 is no handle.
  static constexpr uint32_t kSlots = 1u << 11;

  constexpr HandleTable() = default;

  // Keeps the object; nullptr when every slot is taken.
  Handle Add(T object) {
    uint32_t slot;
    if (firstFree_ < freeSlots_.size()) {
      slot = freeSlots_[firstFree_++];
      if (firstFree_ * 2 >= freeSlots_.size()) {  // the taken half goes, so the queue stays small
        freeSlots_.erase(freeSlots_.begin(), freeSlots_.begin() + static_cast<std::ptrdiff_t>(firstFree_));
        firstFree_ = 0;
      }
    } else {
      if (slots_.empty()) slots_.emplace_back();  // slot 0 stays empty: see kSlots
      slot = static_cast<uint32_t>(slots_.size());
      if (slot >= kSlots) return nullptr;
      slots_.emplace_back();
    }
    std::unique_ptr<T>& stored = slots_[slot].object;
    if (spare_.empty()) {
      stored = std::make_unique<T>(std::move(object));
    } else {
      stored = std::move(spare_.back());
      spare_.pop_back();
      *stored = std::move(object);
    }
    uintptr_t v = (static_cast<uintptr_t>(slot) << 5) | (slots_[slot].generation << 2) | Tag;
    return reinterpret_cast<Handle>(v);
  }

  T* Find(Handle handle) const {
    uintptr_t v = reinterpret_cast<uintptr_t>(handle);
    if ((v & 3) != Tag || v > 0xFFFF) return nullptr;
    uint32_t slot = SlotOf(v);
    if (slot >= slots_.size() || slots_[slot].generation != ((v >> 2) & 7)) return nullptr;
    return slots_[slot].object.get();
  }

  // Ends the object of a handle that Find accepted; no handle reaches it again.
  void Remove(Handle handle) {
    uint32_t slot = SlotOf(reinterpret_cast<uintptr_t>(handle));
    // Programs create and delete objects in every paint: the storage waits for the next one.
    spare_.push_back(std::move(slots_[slot].object));
    slots_[slot].generation = (slots_[slot].generation + 1) & 7;
    freeSlots_.push_back(slot);
  }

 private:
  struct Slot {
    std::unique_ptr<T> object;
    uintptr_t generation = 0;
  };

  static uint32_t SlotOf(uintptr_t v) { return static_cast<uint32_t>(v >> 5); }

  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;  // oldest first, from firstFree_ on
  size_t firstFree_ = 0;
  std::vector<std::unique_ptr<T>> spare_;  // the storage of removed objects
};

}  // namespace w16::gdi
